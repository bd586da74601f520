/*
 * Loads Firebird client libraries on demand and turns their status vectors into Error objects.
 * FbClient::get() finds or loads the client for a path and binds its entry points; FbStatus then
 * borrows that client for its master interface and hands its own status back to FbClient::error()
 * when a call has failed. Clients are shared by the whole process and live in a map guarded by a
 * mutex.
 */
#include "platform/db/fb_client.h"

#include "platform/db/text_codec.h"

#include <dlfcn.h>
#include <ibase.h>
#include <memory>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace velta::db {

namespace {

std::intptr_t argsOf(std::intptr_t kind)
{
    // isc_arg_cstring carries a length and a pointer, every other argument
    // one value.
    return kind == isc_arg_cstring ? 2 : 1;
}

std::vector<std::intptr_t> gdsCodes(const ISC_STATUS* v)
{
    // Steps over each argument by its size: gds A, string p, gds B, end is read at 0, 2 and 4,
    // stops at 6 and gives {A, B}.
    std::vector<std::intptr_t> codes;
    for (std::size_t i = 0; v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds)
            codes.push_back(v[i + 1]);
        i += 1 + argsOf(v[i]);
    }
    return codes;
}

template <class Fn> Fn symbol(void* handle, const char* name)
{
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

} // namespace

FbClient& FbClient::get(const QString& libraryPath)
{
    static QMutex mutex;
    // Never destroyed: a connection closed during static destruction must
    // still find its client.
    static auto* loaded = new QHash<QString, FbClient*>;
    // Held through the load as well, so two threads asking for one path cannot both load it.
    QMutexLocker lock(&mutex);
    if (FbClient* c = loaded->value(libraryPath))
        return *c;

    auto client = std::unique_ptr<FbClient>(new FbClient);
    if (libraryPath.isEmpty()) {
        client->bind(Firebird::fb_get_master_interface(), &isc_sqlcode, &fb_sqlstate,
                     &fb_interpret);
    } else {
        // A bare name ("libfbclient.so.2") is looked up by the dynamic
        // loader; a path must name an existing file.
        if (libraryPath.contains(QLatin1Char('/')) && !QFile::exists(libraryPath)) {
            throw Error(QStringLiteral("A biblioteca cliente do Firebird \"%1\" não foi "
                                       "encontrada. Verifique a chave DLL do arquivo de "
                                       "configuração.")
                            .arg(libraryPath));
        }
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL
        // keeps this library's symbols from serving others loaded afterwards.
        void* handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            throw Error(QStringLiteral("Não foi possível carregar a biblioteca cliente do "
                                       "Firebird \"%1\": %2")
                            .arg(libraryPath, QString::fromLocal8Bit(dlerror())));
        }
        using MasterFn = Firebird::IMaster* (*)();
        auto masterFn = symbol<MasterFn>(handle, "fb_get_master_interface");
        auto sqlCode = symbol<SqlCodeFn>(handle, "isc_sqlcode");
        auto sqlState = symbol<SqlStateFn>(handle, "fb_sqlstate");
        auto interpret = symbol<InterpretFn>(handle, "fb_interpret");
        if (!masterFn || !sqlCode || !sqlState || !interpret) {
            dlclose(handle);
            throw Error(QStringLiteral("A biblioteca \"%1\" não é um cliente do Firebird 3 ou "
                                       "posterior (falta fb_get_master_interface).")
                            .arg(libraryPath));
        }
        client->bind(masterFn(), sqlCode, sqlState, interpret);
    }
    FbClient* c = client.release();
    // Recorded only after binding succeeded, so a path that threw is tried again on the next call.
    loaded->insert(libraryPath, c);
    return *c;
}

void FbClient::bind(Firebird::IMaster* master, SqlCodeFn sqlCode, SqlStateFn sqlState,
                    InterpretFn interpret)
{
    m_master = master;
    m_provider = master->getDispatcher();
    m_util = master->getUtilInterface();
    m_sqlCode = sqlCode;
    m_sqlState = sqlState;
    m_interpret = interpret;
}

Error FbClient::error(Firebird::IStatus* status, Charset charset) const
{
    const ISC_STATUS* vector = status->getErrors();
    QStringList lines;
    char buffer[1024];
    // fb_interpret moves the cursor past each entry it formats and returns 0 at the end, so vector
    // keeps the start for the codes and state read below.
    const ISC_STATUS* cursor = vector;
    while (m_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << decodeMessage(buffer, charset);
    char state[FB_SQLSTATE_SIZE] = {};
    m_sqlState(state, vector);
    return Error(lines.join(QLatin1Char('\n')), gdsCodes(vector),
                 static_cast<int>(m_sqlCode(vector)), QString::fromLatin1(state));
}

// m_wrapper is built from m_status, which must therefore stay declared before it.
FbStatus::FbStatus(const FbClient& client, Charset charset)
    : m_client(client), m_charset(charset), m_status(client.master()->getStatus()),
      m_wrapper(m_status)
{
}

FbStatus::~FbStatus()
{
    m_status->dispose();
}

void FbStatus::check() const
{
    // Warnings alone do not throw, since failed() looks only at the error state.
    if (failed())
        throw error();
}

Error FbStatus::error() const
{
    return m_client.error(m_status, m_charset);
}

} // namespace velta::db
