#pragma once

#include "files/Errors.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

// What a message box says of a failure: the program's own errors with the
// file they concern, whose message alone may not name it.
inline std::string FailureText(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return "Memory ran out";
    if (const auto* own = dynamic_cast<const quorbel::EQuorbelError*>(&failure))
        return own->Report();
    return failure.what();
}

// The same for a failure a job raised; nothing when the user stopped it,
// which is no failure to tell of.
inline std::optional<std::string> FailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const quorbel::ELoadStopped&) {
        return std::nullopt;
    } catch (const quorbel::EWorkStopped&) {
        return std::nullopt;
    } catch (const std::exception& error) {
        return FailureText(error);
    }
}
