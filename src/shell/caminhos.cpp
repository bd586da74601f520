/*
 * Turns a folder code into a path in two stages: ConfiguracaoSuite::le reads the suite ini and
 * settles its fallbacks, then a Tabela walks an if-chain for one of two modes, the server table
 * when a server name is set and the local table when it is empty. ResolveCaminho only builds text
 * and touches no disk. RetornaCaminho rereads the ini on each call and creates the folder named in
 * criar. Most configured folders are joined as they stand, so they must already end with a
 * separator; comFinal adds one only where a path was cut by RaizKova or comes from the GRENDA
 * keys.
 */
#include "shell/caminhos.h"

#include "platform/ini/ini_file.h"
#include "shell/erros.h"
#include "shell/suite.h"
#include "shell/texto.h"

namespace velta {

namespace {

QString comFinal(const QString& texto, const QString& separador)
{
    return texto.endsWith(separador) ? texto : texto + separador;
}

// Scans back from the end and stops at the first separator or colon, so a point in a folder name
// is not taken for an extension: "base.fdb " gives ".FDB", "C:\a.b\base" gives the empty text.
QString extensao(const QString& arquivo)
{
    const QString t = arquivo.trimmed();
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        const QChar c = t[i];
        if (c == u'.')
            return MaiusculasAZ(t.mid(i));
        if (c == u'\\' || c == u'/' || c == u':')
            break;
    }
    return QString();
}

ResolucaoCaminho r(QString caminho = {}, QString criar = {})
{
    return ResolucaoCaminho{std::move(caminho), std::move(criar)};
}

// The table of folder codes, one mode at a time. Literal backslashes of
// paths that only the server reads stay backslashes; those of paths that
// this workstation opens are its own separator.
class Tabela
{
public:
    // The code is upper-cased once, which lets every comparison below be exact. p separates the
    // server's folders and w this workstation's; only the exact text LINUX selects "/" for p.
    Tabela(const QString& codigo, const ConfiguracaoSuite& s, QChar separadorLocal)
        : c(MaiusculasAZ(codigo)), s(s), w(separadorLocal),
          p(s.soServidor == u"LINUX" ? QStringLiteral("/") : QStringLiteral("\\"))
    {
    }

    ResolucaoCaminho servidor() const
    {
        const QString& dir = s.diretorioServidor;
        const QString banco = s.servidor + u':' + s.caminhoBase;
        const QString arq = QStringLiteral("ARQ") + s.ano;

        if (c == u"D")
            return r(dir + arq + w);
        if (c == u"DF")
            return r(s.diretorioFotos + QStringLiteral("FOTOS") + w);
        if (c == u"B")
            return r(banco + arq + p);
        if (c == u"BF")
            return r(s.servidorFotos + u':' + fotos());
        // Prefix codes carry a number of years: with Ano 2014, "DA" leads to ARQ2013 and "DA3" to
        // ARQ2011, while "DS3" below leads to ARQ2017. Anything but an integer after the two
        // letters throws ErroConversao.
        if (prefixo(u"DA"))
            return r(dir + QStringLiteral("ARQ") + ano(-deslocamento(2)) + w);
        if (prefixo(u"DS"))
            return r(dir + QStringLiteral("ARQ") + ano(deslocamento(2)) + w);
        if (prefixo(u"BA"))
            return r(banco + QStringLiteral("ARQ") + ano(-deslocamento(2)) + p);
        if (prefixo(u"BP") || prefixo(u"BS"))
            return r(banco + QStringLiteral("ARQ") + ano(deslocamento(2)) + p);
        if (const int k = anosAtras(5); k > 0)
            return r(banco + QStringLiteral("ARQ") + ano(-k) + p);
        if (c == u"TD") {
            const QString td =
                comFinal(RaizKova(s.diretorioGrenda), w) + QStringLiteral("GRENDA") + w;
            return r(td, td);
        }
        if (c == u"TB")
            return r(comFinal(s.servidorGrenda + u':' + s.caminhoBaseGrenda, p) +
                     QStringLiteral("GRENDA") + p);
        if (c == u"BK")
            return r(s.caminhoBase + arq + p);
        if (c == u"BKF")
            return r(fotos());
        if (c == u"BKA")
            return r(s.caminhoBase + QStringLiteral("ARQ") + ano(-1) + p);
        if (c == u"BKT")
            return r(s.caminhoBase + arq + p + QStringLiteral("TEMP") + p);
        if (c == u"BKAD" || c == u"BKAB" || c == u"TPD" || c == u"TPB" || c == u"DE" ||
            c == u"DI") {
            const QString sub = subpasta();
            const QString local = dir + arq + w + sub + w;
            // The path returned is the one the server sees, while the folder to create is the
            // workstation's view, since mkpath runs on this machine.
            if (c == u"BKAB" || c == u"TPB")
                return r(s.caminhoBase + arq + u'\\' + sub + u'\\', local);
            return r(local, local);
        }
        if (c == u"AP")
            return r(dir);
        if (c == u"RTM") {
            const QString rtm = dir + QStringLiteral("RTM") + w;
            return r(rtm, rtm);
        }
        if (c == u"EXE")
            return r(comFinal(RaizKova(dir), w));
        // An unknown code gives an empty path and nothing to create, so the caller must be ready
        // for an empty text.
        return r();
    }

    ResolucaoCaminho local() const
    {
        // On this machine the base folder is a local path.
        const QString pl = s.soServidor == u"LINUX" ? QStringLiteral("/") : QString(w);
        const QString& cb = s.caminhoBase;
        const QString arq = QStringLiteral("ARQ") + s.ano;

        // Without a server, data files and database share one folder, so these three codes
        // coincide.
        if (c == u"B" || c == u"D" || c == u"BK")
            return r(cb + arq + pl);
        if (prefixo(u"BA") || prefixo(u"DA"))
            return r(cb + QStringLiteral("ARQ") + ano(-deslocamento(2)) + pl);
        if (const int k = anosAtras(4); k > 0)
            return r(cb + QStringLiteral("ARQ") + ano(-k) + pl);
        if (c == u"BKAD" || c == u"BKAB" || c == u"TPD" || c == u"TPB" || c == u"DE" ||
            c == u"DI") {
            const QString pasta = cb + arq + pl + subpasta() + pl;
            return r(pasta, pasta);
        }
        if (c == u"AP")
            return r(cb);
        if (c == u"RTM") {
            const QString rtm = cb + QStringLiteral("RTM") + pl;
            return r(rtm, rtm);
        }
        const QString raiz = comFinal(RaizKova(cb), pl);
        if (c == u"EXE")
            return r(raiz);
        // Every code not matched above ends here, TD and TB among them; unlike servidor(), this
        // table has no empty result, and it asks for no folder to be created.
        return r(raiz + QStringLiteral("GRENDA") + pl);
    }

private:
    bool prefixo(QStringView duas) const { return c.startsWith(duas); }

    // The number behind a prefix code; 1 when there is none.
    int deslocamento(int tamanhoPrefixo) const
    {
        // "DA" gives 1, "DA03" gives 3. A sign is accepted too, so a negative number turns the
        // direction of the shift around.
        const QString resto = c.mid(tamanhoPrefixo);
        return resto.isEmpty() ? 1 : ConverteInteiro(resto);
    }

    // B2A, B3A... up to the given count: how many years back; 0 for any
    // other code. What follows the three letters does not count.
    int anosAtras(int ate) const
    {
        if (c.size() < 3 || c[0] != u'B' || c[2] != u'A')
            return 0;
        // A character below "0" makes k negative and a letter makes it large; the range test turns
        // both into 0. The length test above must come first, as it guards the indexing.
        const int k = c[1].unicode() - u'0';
        return k >= 2 && k <= ate ? k : 0;
    }

    // Needs a numeric Ano, whereas the current year's folders use its text untouched and so work
    // with any value.
    QString ano(int delta) const { return QString::number(ConverteInteiro(s.ano) + delta); }

    QString fotos() const
    {
        // Caminho_Base_Fotos may name the database file itself or the folder above FOTOS. A value
        // ending in .FDB, in any case, is taken whole; anything else gets the folder and file name
        // appended.
        if (extensao(s.caminhoBaseFotos) == u".FDB")
            return s.caminhoBaseFotos;
        return s.caminhoBaseFotos + QStringLiteral("FOTOS") + p + QStringLiteral("KOVAFOTOS.FDB");
    }

    QString subpasta() const
    {
        if (c.startsWith(u"BK"))
            return QStringLiteral("BCK");
        if (c.startsWith(u"TP"))
            return QStringLiteral("TEMP");
        return c == u"DE" ? QStringLiteral("EXPORTA") : QStringLiteral("IMPORTA");
    }

    const QString c;
    // Held by reference: the configuration must outlive the Tabela, as it does in ResolveCaminho.
    const ConfiguracaoSuite& s;
    const QChar w;
    const QString p;
};

} // namespace

ConfiguracaoSuite ConfiguracaoSuite::le(const ini::IniFile& kova)
{
    auto chave = [&kova](QStringView nome, const QString& padrao = QString()) {
        return kova.readString(u"KOVA", nome, padrao);
    };
    ConfiguracaoSuite s;
    s.ano = chave(u"Ano");
    s.servidor = chave(u"Servidor");
    s.servidorFotos = chave(u"ServidorFOTOS");
    s.servidorGrenda = chave(u"ServidorGRENDA");
    if (s.servidorGrenda.isEmpty())
        s.servidorGrenda = s.servidor;
    s.soServidor = chave(u"SO_Servidor", QStringLiteral("WINDOWS"));
    s.caminhoBase = chave(u"Caminho_Base_Dados");
    s.caminhoBaseFotos = chave(u"Caminho_Base_Fotos");
    s.diretorioServidor = chave(u"Diretorio_Servidor");
    s.caminhoBaseGrenda = chave(u"Caminho_Base_Dados_GRENDA");
    // Depends on caminhoBase being read already, just as the server fallback above depends on
    // servidor. These two fall back only on an empty value, while the two folders below also treat
    // blanks as missing.
    if (s.caminhoBaseGrenda.isEmpty())
        s.caminhoBaseGrenda = RaizKova(s.caminhoBase);
    s.diretorioGrenda = chave(u"Diretorio_Servidor_GRENDA");
    if (s.diretorioGrenda.trimmed().isEmpty())
        s.diretorioGrenda = s.diretorioServidor;
    s.diretorioFotos = chave(u"Diretorio_Servidor_FOTOS");
    if (s.diretorioFotos.trimmed().isEmpty())
        s.diretorioFotos = s.diretorioServidor;
    return s;
}

QString RaizKova(const QString& caminho)
{
    // "D:\Kova_8\Dados\" gives "D:\KOVA_8", with no separator at the end, which is why the table
    // wraps the result in comFinal.
    const qsizetype i = caminho.indexOf(QLatin1String("KOVA_8"), 0, Qt::CaseInsensitive);
    return i < 0 ? caminho : caminho.left(i) + QStringLiteral("KOVA_8");
}

ResolucaoCaminho ResolveCaminho(const QString& codigo, const ConfiguracaoSuite& suite,
                                QChar separadorLocal)
{
    const Tabela tabela(codigo, suite, separadorLocal);
    return suite.servidor.isEmpty() ? tabela.local() : tabela.servidor();
}

QString RetornaCaminho(const QString& codigo)
{
    const ConfiguracaoSuite suite = ConfiguracaoSuite::le(ini::IniFile(ArquivoIniSuite()));
    const ResolucaoCaminho r = ResolveCaminho(codigo, suite);
    // mkpath also succeeds when the folder is already there, so repeated calls for the same code
    // pass.
    if (!r.criar.isEmpty() && !QDir().mkpath(r.criar))
        throw Erro(QStringLiteral("Não é possível criar o diretório: ") + r.criar);
    return r.caminho;
}

} // namespace velta
