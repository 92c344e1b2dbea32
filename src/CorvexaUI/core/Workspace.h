#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>

// Hands a file or a web address to the program the user chose for it.
class Workspace {
public:
    virtual ~Workspace() = default;

    // True when something took the file or address; never throws.
    virtual QCoro::Task<bool> open(QUrl url) = 0;
    // False when the desktop lacks the opener program itself, so nothing can ever be opened.
    [[nodiscard]] virtual bool hasOpener() const { return true; }

    // What the user reads when a web page did not open in a browser.
    [[nodiscard]] static QString pageNotOpenedText();
    // What the user reads when a file could not be opened because the opener is missing.
    [[nodiscard]] static QString noOpenerText();

    // The desktop's opener (a shared instance).
    [[nodiscard]] static std::shared_ptr<Workspace> system();
};

// Runs the desktop's opener program with the file path or the address; exit status 0 means opened.
class XdgOpenWorkspace final : public Workspace {
public:
    explicit XdgOpenWorkspace(QString program = QStringLiteral("xdg-open"),
                              std::chrono::milliseconds patience = std::chrono::seconds(30));

    QCoro::Task<bool> open(QUrl url) override;
    [[nodiscard]] bool hasOpener() const override;

private:
    QString m_program;
    std::chrono::milliseconds m_patience;
};
