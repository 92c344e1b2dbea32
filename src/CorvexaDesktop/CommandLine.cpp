/*
 * Matches whole arguments exactly, so a value like "--render-previews=dir" is not recognised.
 */
#include "CommandLine.h"

std::optional<QString> previewDirectory(const QStringList& arguments) {
    const auto flag = arguments.indexOf(QStringLiteral("--render-previews"));
    if (flag < 0 || flag + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(flag + 1);
}
