#pragma once

#include <QString>
#include <exception>

// The user-facing text of any caught error.
[[nodiscard]] QString userFacingText(const std::exception_ptr& error);

// Whether the error is the cancellation error.
[[nodiscard]] bool isCancellation(const std::exception_ptr& error);
