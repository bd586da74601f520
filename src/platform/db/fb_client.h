#pragma once

#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <firebird/Interface.h>
#include <QString>

namespace velta::db {

// One Firebird client library, loaded once per process and kept loaded: the
// engine's threads and pools do not survive an unload.
class FbClient
{
public:
    // The system libfbclient for an empty path, otherwise the library at
    // that path (loaded with dlopen, never through a shell).
    static FbClient& get(const QString& libraryPath);

    Firebird::IMaster* master() const { return m_master; }
    Firebird::IProvider* provider() const { return m_provider; }
    Firebird::IUtil* util() const { return m_util; }

    // The error a failed call left in status. Text in the status vector is
    // in the connection character set.
    Error error(Firebird::IStatus* status, Charset charset) const;

private:
    using SqlCodeFn = ISC_LONG (*)(const ISC_STATUS*);
    using SqlStateFn = void (*)(char*, const ISC_STATUS*);
    using InterpretFn = ISC_LONG (*)(char*, unsigned, const ISC_STATUS**);

    FbClient() = default;
    void bind(Firebird::IMaster* master, SqlCodeFn sqlCode, SqlStateFn sqlState,
              InterpretFn interpret);

    Firebird::IMaster* m_master = nullptr;
    Firebird::IProvider* m_provider = nullptr;
    Firebird::IUtil* m_util = nullptr;
    SqlCodeFn m_sqlCode = nullptr;
    SqlStateFn m_sqlState = nullptr;
    InterpretFn m_interpret = nullptr;
};

// A status object of one client, disposed with the guard. The wrapper is
// what the API calls take; check() turns a failure into an Error.
class FbStatus
{
public:
    FbStatus(const FbClient& client, Charset charset);
    ~FbStatus();
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get()
    {
        m_wrapper.init();
        return &m_wrapper;
    }
    bool failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check() const;
    Error error() const;
    void setCharset(Charset charset) { m_charset = charset; }

private:
    const FbClient& m_client;
    Charset m_charset;
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

} // namespace velta::db
