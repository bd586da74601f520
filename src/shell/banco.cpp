/*
 * Checks whether a database opens with a given login, and reads one setting from a database. The
 * first uses a short-lived connection and turns every failure into false; the second works on the
 * caller's connection and lets errors through.
 */
#include "shell/banco.h"

#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "shell/caminhos.h"
#include "shell/suite.h"

namespace velta {

QString BibliotecaCliente(const QString& dll)
{
    const QString nome = dll.trimmed();
    // An empty result leaves no library name set: "fbclient.dll" gives an empty text, while
    // "libfbclient.so" is kept.
    return nome.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive) ? QString() : nome;
}

bool TestaConexaoBanco(const QString& arquivo, const QString& codigo,
                       const db::ConnectionParams& login)
{
    try {
        const QString dll = ini::IniFile(ArquivoIniSuite()).readString(u"KOVA", u"DLL");
        QString codigoBanco = codigo;
        // Only the first uppercase D changes, so "D1" is looked up as "B1".
        const qsizetype d = codigoBanco.indexOf(u'D');
        if (d >= 0)
            codigoBanco[d] = u'B';

        db::ConnectionParams params = login;
        params.database = RetornaCaminho(codigoBanco) + arquivo;
        params.clientLibrary = BibliotecaCliente(dll);
        db::Connection conexao(params);
        conexao.open();
        conexao.close();
        return true;
    } catch (...) {
        return false;
    }
}

bool UsaNovoAdiantamento(db::Connection& conexao)
{
    // A connection opened here stays open for the caller.
    if (!conexao.isOpen())
        conexao.open();
    db::Transaction t(conexao, {db::Isolation::ReadCommitted, true});
    const Value valor = t.scalar(QStringLiteral("SELECT VALOR FROM GETNOVOADIANTAMENTO "));
    t.commit();
    return !valor.isNull() && valor.toString() == u"S";
}

} // namespace velta
