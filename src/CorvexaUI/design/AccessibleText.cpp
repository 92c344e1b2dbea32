/*
 * Builds the text assistive tools read, passing each string through translate() in the
 * AccessibleText context so translators can reorder or reword the pieces.
 */
#include "design/AccessibleText.h"

#include <QCoreApplication>

QString accessibleNameFor(const QString& title, const QString& subject) {
    if (subject.isEmpty())
        return title;
    return QCoreApplication::translate("AccessibleText", "%1, %2").arg(title, subject);
}

QString updatesReadyText(int count) {
    if (count < 1)
        return {};
    const QString number = QString::number(count);
    // Exactly one takes the singular text; 2 gives "2 updates ready".
    return count == 1
               ? QCoreApplication::translate("AccessibleText", "%1 update ready").arg(number)
               : QCoreApplication::translate("AccessibleText", "%1 updates ready").arg(number);
}
