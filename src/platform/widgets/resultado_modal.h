#pragma once

namespace velta {

// The answers of a modal screen, with the values the suite's screens and
// their callers compare. A dialog closed by Esc or by its close box (Qt's
// Rejected, 0) reads as mrCancel wherever the module reports a result.
enum ResultadoModal : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

} // namespace velta
