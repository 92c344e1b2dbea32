/*
 * Writes a shell script into the temporary folder and steers it through files beside it: each run
 * appends its arguments to runs.log, waits while a file named hold exists, then exits with the
 * number read from status. Tests change status and hold between or during runs, and runs() reads
 * the log back.
 */
#include "ScriptedTool.h"

#include <QFile>
#include <stdexcept>

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("the scripted tool could not be written");
}
} // namespace

ScriptedTool::ScriptedTool() {
    const auto log = file(QStringLiteral("runs.log")).toUtf8();
    const auto hold = file(QStringLiteral("hold")).toUtf8();
    const auto status = file(QStringLiteral("status")).toUtf8();
    write(path(), "#!/bin/sh\n"
                  "printf '%s\\n' \"$*\" >> '" +
                      log + "'\n" + "while [ -e '" + hold + "' ]; do sleep 0.05; done\n" +
                      "exit \"$(cat '" + status + "')\"\n");
    // Owner execute permission lets the script be started directly through path().
    QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setExitStatus(0);
}

QString ScriptedTool::path() const {
    return file(QStringLiteral("tool"));
}

void ScriptedTool::setExitStatus(int status) {
    write(file(QStringLiteral("status")), QByteArray::number(status));
}

void ScriptedTool::setHeld(bool held) {
    if (held)
        write(file(QStringLiteral("hold")), QByteArray());
    else
        QFile::remove(file(QStringLiteral("hold")));
}

QStringList ScriptedTool::runs() const {
    QFile log(file(QStringLiteral("runs.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // A run with no arguments logs an empty line, which this split drops.
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
