// Plays the second Corvexa process that the browser starts with the sign-in callback:
//   forward_callback_helper SERVER-NAME CALLBACK
// Exit status 0 when a running instance took the callback, 3 when none did.
#include "website/SignInCallbackChannel.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const auto arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    return SignInCallbackChannel::forwardCallback(arguments[2], arguments[1]) ? 0 : 3;
}
