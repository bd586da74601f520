#pragma once

#include "support/test_database.h"

namespace velta::test {

// The small schema of these tests (test_schema.sql beside them).
inline TestDatabase schemaDatabase(DbTarget target)
{
    return TestDatabase::fromScript(QStringLiteral("tests/platform/db/test_schema.sql"), target);
}

} // namespace velta::test
