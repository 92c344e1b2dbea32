#pragma once

#include "core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

// Has the website's sign-in page shown and waits for the browser to come back.
class XeloBrowserAuthenticating {
public:
    virtual ~XeloBrowserAuthenticating() = default;

    // Shows `url` and yields the callback address exactly as the browser delivered it,
    // unexamined (kept as text: QUrl would lower-case the scheme and host the check compares).
    virtual QCoro::Task<QString> authenticate(QUrl url, CancelToken token) = 0;
};
