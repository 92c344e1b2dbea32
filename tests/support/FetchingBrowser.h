#pragma once

#include "website/XeloBrowserAuthenticating.h"

#include <QList>
#include <functional>

// A browser for tests: it loads the sign-in page from the website without following the
// redirect and returns the callback address from its Location header, as a signed-in user's
// browser would deliver it.
class FetchingBrowser final : public XeloBrowserAuthenticating {
public:
    // Every sign-in page asked for, in order.
    QList<QUrl> pages;
    // Rewrites the callback before it is returned (a tampering or confused browser).
    std::function<QString(const QString&)> tamper;

    QCoro::Task<QString> authenticate(QUrl url, CancelToken token) override;
};
