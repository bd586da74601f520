#pragma once

#include "support/test_database.h"

#include <memory>

namespace velta::test {

// The small schema of these tests (test_schema.sql beside them).
inline TestDatabase schemaDatabase(DbTarget target)
{
    return TestDatabase::fromScript(QStringLiteral("tests/platform/db/test_schema.sql"), target);
}

// A test on a database of its own, made by `banco` for each target.
class BancoDbTest : public DbTargetTest
{
protected:
    virtual TestDatabase banco(DbTarget alvo) = 0;

    void SetUp() override
    {
        DbTargetTest::SetUp();
        if (IsSkipped())
            return;
        m_db = std::make_unique<TestDatabase>(banco(GetParam()));
    }

    std::unique_ptr<TestDatabase> m_db;
};

// A test on that schema, once on each target.
class SchemaDbTest : public BancoDbTest
{
protected:
    TestDatabase banco(DbTarget alvo) override { return schemaDatabase(alvo); }
};

} // namespace velta::test
