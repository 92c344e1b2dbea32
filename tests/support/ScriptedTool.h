#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for a system tool: a shell script that records the arguments of every run and
// exits with the status the test chose (0 until told otherwise). While held, a run waits after
// recording its arguments.
class ScriptedTool {
public:
    ScriptedTool();

    [[nodiscard]] QString path() const;
    void setExitStatus(int status);
    void setHeld(bool held);
    // One entry per run, oldest first: the arguments joined by single spaces.
    [[nodiscard]] QStringList runs() const;

private:
    [[nodiscard]] QString file(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
};
