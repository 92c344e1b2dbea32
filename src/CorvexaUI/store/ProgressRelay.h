#pragma once

#include "store/Services.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Carries a download's progress reports from any thread to the thread of `context`, keeping
// their order, and ends them with the download: whatever arrives after close() is dropped.
class ProgressRelay : public std::enable_shared_from_this<ProgressRelay> {
public:
    ProgressRelay(QObject* context, std::function<void(double)> apply);

    // The callback to hand to the backend; it may outlive the relay's use.
    [[nodiscard]] ProgressCallback callback();
    // On the context's thread: applies a report still on its way, then drops every later one.
    void close();

private:
    void report(double value);
    void deliver();

    QPointer<QObject> m_context;
    std::function<void(double)> m_apply;
    bool m_closed = false;
    std::mutex m_mutex;
    // Reports not applied yet, oldest first; guarded by m_mutex.
    std::vector<double> m_pending;
};
