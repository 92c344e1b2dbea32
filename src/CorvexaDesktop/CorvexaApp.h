#pragma once

#include <QObject>
#include <memory>

class CorvexaRootView;
class CorvexaStore;
class QMenu;
class QWidget;

// The application scene: the one store for the whole process, the one window over the root
// view, and the "Studio" menu that switches pages and signs out.
class CorvexaApp : public QObject {
    Q_OBJECT

public:
    CorvexaApp();
    ~CorvexaApp() override;

    [[nodiscard]] CorvexaStore& store() const { return *m_store; }
    [[nodiscard]] QWidget* window() const { return m_window.get(); }
    [[nodiscard]] QMenu* studioMenu() const { return m_studioMenu; }

    void show();

private:
    void buildStudioMenu(CorvexaRootView& root);
    void followSignIn();

    std::unique_ptr<CorvexaStore> m_store;
    std::unique_ptr<QWidget> m_window;
    QMenu* m_studioMenu = nullptr;
};
