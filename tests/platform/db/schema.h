#pragma once

#include "support/test_database.h"

#include <memory>

namespace velta::test {

// The small schema of these tests (test_schema.sql beside them).
inline TestDatabase schemaDatabase(DbTarget target)
{
    return TestDatabase::fromScript(QStringLiteral("tests/platform/db/test_schema.sql"), target);
}

// A test on that schema, once on each target.
class SchemaDbTest : public DbTargetTest
{
protected:
    void SetUp() override
    {
        DbTargetTest::SetUp();
        if (IsSkipped())
            return;
        m_db = std::make_unique<TestDatabase>(schemaDatabase(GetParam()));
    }

    std::unique_ptr<TestDatabase> m_db;
};

} // namespace velta::test
