#pragma once

class QCoreApplication;

// As on the rest of the desktop, Return and the keypad's Enter press the focused button, link
// or row just as Space does. Watches the whole application; installing it again changes
// nothing.
void enterPressesButtons(QCoreApplication& application);
