#pragma once

#include <QString>
#include <vector>

namespace velta::db {

class Connection;

// One statement of an isql-style script, with the line it starts on.
struct ScriptStatement
{
    QString text; // without its terminator
    int line = 0;
};

// Splits a script the way isql reads it: statements end with the current
// terminator, "SET TERM x ;" changes it, comments and quoted text may hold
// terminators. The SET TERM commands themselves are consumed.
std::vector<ScriptStatement> splitScript(const QString& script);

// Runs a script: DDL is committed statement by statement (isql's AUTODDL),
// DML stays in one transaction until COMMIT or the end of the script, and
// isql's session commands (SET NAMES, SET SQL DIALECT, SET AUTODDL, SET
// LIST ...) are accepted and have no effect. On an error the pending work is
// rolled back and the Error names the script line.
void runScript(Connection& connection, const QString& script);

} // namespace velta::db
