#pragma once

#include <QWidget>

class CorvexaStore;
class QVBoxLayout;

// The frame every page of the signed-in shell shares: the page's title heading a column.
class PageScaffold : public QWidget {
    Q_OBJECT

public:
    PageScaffold(CorvexaStore& store, const QString& title, QWidget* parent = nullptr);

protected:
    [[nodiscard]] CorvexaStore& store() const { return m_store; }
    [[nodiscard]] QVBoxLayout* column() const { return m_column; }

private:
    CorvexaStore& m_store;
    QVBoxLayout* m_column;
};
