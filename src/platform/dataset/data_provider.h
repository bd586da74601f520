#pragma once

#include "platform/core/value.h"
#include "platform/dataset/field_def.h"
#include "platform/dataset/params.h"

#include <cstdint>
#include <optional>
#include <QString>
#include <vector>

namespace velta {

enum class UpdateKind { Insert, Modify, Delete };

// One change of the change log as a provider receives it: the values the
// record had at the last merge (empty for an insert) and its values now
// (empty for a delete).
struct DeltaChange
{
    UpdateKind kind = UpdateKind::Modify;
    std::uint64_t bookmark = 0;
    std::vector<Value> oldValues;
    std::vector<Value> newValues;
};

struct Delta
{
    std::vector<FieldDef> fields;
    std::vector<DeltaChange> changes;
};

// A change the provider could not apply.
struct ChangeFailure
{
    std::size_t change = 0; // index into Delta::changes
    QString message;        // the engine's or the provider's text
    std::vector<std::intptr_t> codes;
    int sqlCode = 0;
    // The record as the database holds it now, when the provider read it
    // (a record changed or deleted by another user); empty when it is gone
    // or was not read.
    std::optional<std::vector<Value>> serverValues;
};

struct ApplyResult
{
    // The changes that did not fail are in the database (committed, or in
    // the caller's transaction). False: nothing of this apply was kept.
    bool kept = false;
    std::vector<ChangeFailure> failures;
    // Values the database gave back for applied changes (the keys a
    // trigger assigned to inserted records), by change index.
    std::vector<std::pair<std::size_t, std::vector<Value>>> returned;
};

// The rows and layout a provider read for a dataset.
struct FetchResult
{
    std::vector<FieldDef> fields;
    std::vector<std::vector<Value>> rows;
};

// What sits behind a provider-backed client dataset: reads its command into
// rows and applies its change log.
class DataProvider
{
public:
    virtual ~DataProvider() = default;
    virtual FetchResult fetch(const QString& commandText, const Params& params) = 0;
    // maxErrors as the suite's ApplyUpdates: -1 no limit (what succeeds is
    // kept), 0 or more the number of failures tolerated before everything
    // is rolled back.
    virtual ApplyResult apply(const Delta& delta, int maxErrors) = 0;
};

} // namespace velta
