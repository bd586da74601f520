#include "validation/catalogo_fontes.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace velta::catalogo {

namespace {

constexpr qsizetype kTamanhoTituloSTN = 120;

struct TabelaNome
{
    Tabela tabela;
    const char* nome;
};

constexpr TabelaNome kTabelas[] = {
    {Tabela::FONINDUSO, "FONINDUSO"}, {Tabela::FONGRUPO, "FONGRUPO"},
    {Tabela::FONCODIGO, "FONCODIGO"}, {Tabela::FONRO, "FONRO"},
    {Tabela::VINCODIGO, "VINCODIGO"}, {Tabela::GrupoAplicacao, "VINGRUPO"},
    {Tabela::FONTE_STN, "FONTE_STN"},
};

std::optional<Tabela> tabelaDe(const QString& nome)
{
    for (const TabelaNome& t : kTabelas)
        if (nome == QLatin1String(t.nome))
            return t.tabela;
    return std::nullopt;
}

QString semEscapes(QString texto)
{
    texto.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    return texto;
}

class Leitor
{
public:
    Leitor(const QString& arquivo,
           const std::function<QString(const QString&, const QString&)>& tituloNacional)
        : m_arquivo(arquivo), m_tituloNacional(tituloNacional)
    {
        m_catalogo.arquivo = arquivo;
    }

    bool le(const QString& texto)
    {
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            m_numero = static_cast<int>(i + 1);
            QString linha = linhas[i];
            if (linha.endsWith(QLatin1Char('\r')))
                linha.chop(1);
            if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#')))
                continue;
            if (m_fim)
                return falha(QStringLiteral("linha depois de \"fim\""));
            if (!item(linha.split(QLatin1Char('\t'))))
                return false;
        }
        if (!m_fim) {
            m_erro = QStringLiteral("A lista de fontes %1 está incompleta: termina na linha %2 "
                                    "sem a linha \"fim\".")
                         .arg(m_arquivo)
                         .arg(m_numero);
            return false;
        }
        fechaBloco();
        if (m_catalogo.uf.isEmpty() || m_catalogo.de == 0)
            return falha(QStringLiteral("falta a linha \"estado\""));
        return true;
    }

    Catalogo catalogo() const { return m_catalogo; }
    QString erro() const { return m_erro; }

private:
    bool falha(const QString& motivo)
    {
        m_erro = QStringLiteral("Lista de fontes %1, linha %2: %3")
                     .arg(m_arquivo)
                     .arg(m_numero)
                     .arg(motivo);
        return false;
    }

    bool item(const QStringList& campos)
    {
        const QString& chave = campos.front();
        const QString valor = campos.size() > 1 ? campos[1] : QString();
        if (chave == QLatin1String("fim")) {
            m_fim = true;
            return true;
        }
        if (chave == QLatin1String("estado"))
            return estado(campos);
        if (chave == QLatin1String("marcador"))
            return marcador(campos);
        if (chave == QLatin1String("erro")) {
            m_catalogo.textoErro = semEscapes(valor);
            return true;
        }
        if (chave == QLatin1String("filtro")) {
            m_catalogo.filtroEntidade = true;
            return true;
        }
        if (chave == QLatin1String("titulos")) {
            m_edicao = valor;
            return true;
        }
        if (chave == QLatin1String("guarda") || chave == QLatin1String("contagem")) {
            if (m_bloco)
                return falha(QStringLiteral("\"%1\" depois de um bloco").arg(chave));
            m_catalogo.guardas.append({valor, chave == QLatin1String("contagem")});
            return true;
        }
        if (chave == QLatin1String("bloco"))
            return bloco(campos);
        if (chave == QLatin1String("mensagem")) {
            if (valor != QLatin1String("info") && valor != QLatin1String("aviso"))
                return falha(QStringLiteral("use \"mensagem<tab>info|aviso<tab>texto\""));
            m_catalogo.avisos.append(
                {valor == QLatin1String("aviso"), campos.size() > 2 ? campos[2] : QString()});
            return true;
        }
        if (!m_bloco)
            return falha(QStringLiteral("linha fora de um bloco"));
        if (chave == QLatin1String("sonda") || chave == QLatin1String("sondacontagem")) {
            m_bloco->sondas.append({valor, chave == QLatin1String("sondacontagem")});
            return true;
        }
        if (chave == QLatin1String("sondalinhas")) {
            bool ok = false;
            const int linhas = valor.toInt(&ok);
            if (!ok || linhas < 1 || campos.size() < 3)
                return falha(QStringLiteral("use \"sondalinhas<tab>n<tab>SELECT\""));
            m_bloco->sondas.append({campos[2], false, linhas});
            return true;
        }
        if (chave == QLatin1String("colunas"))
            return colunas(campos.mid(1), m_colunas);
        if (chave == QLatin1String("executa")) {
            m_bloco->comandos.append(Comando{valor, std::nullopt, false, false});
            return true;
        }
        if (chave == QLatin1String("secontagem") || chave == QLatin1String("semcontagem") ||
            chave == QLatin1String("ignoraerro")) {
            if (m_bloco->comandos.isEmpty())
                return falha(QStringLiteral("\"%1\" sem \"executa\" antes").arg(chave));
            Comando& c = m_bloco->comandos.last();
            if (chave == QLatin1String("ignoraerro")) {
                c.ignoraErro = true;
            } else {
                c.condicao = Sonda{valor, true};
                c.semContagem = chave == QLatin1String("semcontagem");
            }
            return true;
        }
        if (chave == QLatin1String("zeros")) {
            bool ok = false;
            m_bloco->zeros = valor.toInt(&ok);
            m_bloco->linhaZeros = m_numero;
            if (!ok || m_bloco->zeros < 1)
                return falha(QStringLiteral("número de dígitos inválido: %1").arg(valor));
            return true;
        }
        if (chave == QLatin1String("prefixo") || chave == QLatin1String("uso")) {
            if (valor.isEmpty())
                return falha(QStringLiteral("%1 sem dígito").arg(chave));
            const auto campo = [&](qsizetype i) {
                return campos.size() > i ? campos[i] : QString();
            };
            if (chave == QLatin1String("prefixo"))
                m_prefixos.append({valor, QStringLiteral("."), QString(), campo(2), QString()});
            else
                m_prefixos.append({valor, QString(), campo(2), campo(3), campo(4)});
            return true;
        }
        return linha(campos, m_bloco->linhas);
    }

    // marcador <table> <code> <title>
    bool marcador(const QStringList& campos)
    {
        const std::optional<Tabela> t = tabelaDe(campos.size() > 1 ? campos[1] : QString());
        if (campos.size() != 4 || !t || *t == Tabela::FONTE_STN || campos[2].isEmpty() ||
            campos[3].isEmpty())
            return falha(QStringLiteral("use \"marcador<tab>tabela<tab>código<tab>título\""));
        Linha l;
        l.numero = m_numero;
        l.codigo = campos[2];
        l.titulo = campos[3];
        m_catalogo.marcadores.append({*t, l});
        return true;
    }

    bool estado(const QStringList& campos)
    {
        // estado <UF> anos <de> <ate|*>
        if (campos.size() != 5 || campos[2] != QLatin1String("anos"))
            return falha(QStringLiteral("use \"estado<tab>UF<tab>anos<tab>de<tab>até\""));
        bool ok = false;
        m_catalogo.uf = campos[1];
        m_catalogo.de = campos[3].toInt(&ok);
        if (!ok)
            return falha(QStringLiteral("ano inicial inválido"));
        if (campos[4] != QLatin1String("*")) {
            m_catalogo.ate = campos[4].toInt(&ok);
            if (!ok || m_catalogo.ate < m_catalogo.de)
                return falha(QStringLiteral("ano final inválido"));
        }
        return true;
    }

    bool bloco(const QStringList& campos)
    {
        fechaBloco();
        const std::optional<Tabela> t = tabelaDe(campos.size() > 1 ? campos[1] : QString());
        if (!t)
            return falha(QStringLiteral("tabela desconhecida"));
        m_bloco = Bloco{};
        m_bloco->tabela = *t;
        m_colunas.clear();
        for (qsizetype i = 2; i < campos.size(); ++i) {
            if (campos[i] == QLatin1String("novas"))
                m_bloco->modo = Modo::SoNovas;
            else if (campos[i] == QLatin1String("segue") && m_catalogo.blocos.isEmpty())
                return falha(QStringLiteral("\"segue\" no primeiro bloco da lista"));
            else if (campos[i] == QLatin1String("segue"))
                m_bloco->segue = true;
            else
                return falha(QStringLiteral("modo desconhecido: %1").arg(campos[i]));
        }
        return true;
    }

    // Under prefixes (the national table's groups, a state's use digits)
    // the rows become one run per prefix, prefix by prefix; a code already
    // written by the block is not written again.
    void fechaBloco()
    {
        if (!m_bloco)
            return;
        if (!m_prefixos.isEmpty()) {
            const QString usos = QStringLiteral("USOS");
            QList<Linha> linhas;
            QSet<QString> escritos;
            for (const Linha& l : std::as_const(m_bloco->linhas))
                if (l.codigo.startsWith(QLatin1Char('='))) {
                    Linha propria = l;
                    propria.codigo = l.codigo.mid(1);
                    linhas.append(propria);
                    escritos.insert(propria.codigo);
                }
            for (const Prefixo& p : std::as_const(m_prefixos))
                for (const Linha& l : std::as_const(m_bloco->linhas)) {
                    if (l.codigo.startsWith(QLatin1Char('=')))
                        continue;
                    if (l.colunas.contains(usos) && !l.coluna(usos).contains(p.digito))
                        continue;
                    Linha linha = l;
                    linha.codigo = p.digito + p.separador + l.codigo + p.depoisCodigo;
                    if (l.coluna(QStringLiteral("PROPRIO")) != QLatin1String("S"))
                        linha.titulo = p.antes + l.titulo + p.depois;
                    if (!escritos.contains(linha.codigo)) {
                        escritos.insert(linha.codigo);
                        linhas.append(linha);
                    }
                }
            m_bloco->linhas = linhas;
            m_prefixos.clear();
        }
        if (m_bloco->tabela == Tabela::FONTE_STN)
            for (Linha& l : m_bloco->linhas) {
                l.titulo.truncate(kTamanhoTituloSTN);
                if (l.colunas.contains(QStringLiteral("FUNCAO")))
                    l.colunas[QStringLiteral("FUNCAO")].truncate(kTamanhoTituloSTN);
            }
        m_catalogo.blocos.append(*m_bloco);
        m_bloco.reset();
    }

    bool linha(const QStringList& campos, QList<Linha>& destino)
    {
        if (campos.isEmpty() || campos.front().isEmpty())
            return falha(QStringLiteral("linha sem código"));
        Linha base;
        base.numero = m_numero;
        base.tituloNacional = campos.size() < 2;
        if (!base.tituloNacional)
            base.titulo = campos[1];
        base.colunas = m_colunas;
        if (!colunas(campos.mid(2), base.colunas))
            return false;
        const QString& codigo = campos.front();
        const qsizetype faixa = codigo.indexOf(QStringLiteral(".."));
        QStringList codigos;
        if (faixa > 0) {
            bool ok1 = false;
            bool ok2 = false;
            const int de = codigo.left(faixa).toInt(&ok1);
            const int ate = codigo.mid(faixa + 2).toInt(&ok2);
            if (!ok1 || !ok2 || ate < de || !base.tituloNacional)
                return falha(QStringLiteral("faixa inválida: %1").arg(codigo));
            const int largura = static_cast<int>(codigo.left(faixa).size());
            for (int c = de; c <= ate; ++c)
                codigos.append(QString::number(c).rightJustified(largura, QLatin1Char('0')));
        } else {
            codigos.append(codigo);
        }
        for (const QString& c : std::as_const(codigos)) {
            Linha l = base;
            l.codigo = c;
            if (l.tituloNacional) {
                if (m_edicao.isEmpty())
                    return falha(QStringLiteral("código %1 sem título e sem \"titulos\"").arg(c));
                l.titulo = m_tituloNacional(m_edicao, c);
                if (l.titulo.isNull())
                    return falha(
                        QStringLiteral("a edição %1 não tem o código %2").arg(m_edicao, c));
            }
            destino.append(l);
        }
        return true;
    }

    // NAME=value fields into the columns.
    bool colunas(const QStringList& campos, QHash<QString, QString>& destino)
    {
        for (const QString& campo : campos) {
            const qsizetype igual = campo.indexOf(QLatin1Char('='));
            if (igual <= 0)
                return falha(QStringLiteral("coluna sem nome: %1").arg(campo));
            destino.insert(campo.left(igual), campo.mid(igual + 1));
        }
        return true;
    }

    QString m_arquivo;
    std::function<QString(const QString&, const QString&)> m_tituloNacional;
    QHash<QString, QString> m_colunas; // the block's column defaults
    Catalogo m_catalogo;
    std::optional<Bloco> m_bloco;
    // The code in front of a row's, the words around its title and the
    // digits after its code.
    struct Prefixo
    {
        QString digito;
        QString separador;
        QString antes;
        QString depois;
        QString depoisCodigo;
    };
    QList<Prefixo> m_prefixos;
    QString m_edicao;
    QString m_erro;
    int m_numero = 0;
    bool m_fim = false; // the line that says the list is whole was read
};

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroCatalogo{QStringLiteral("Não foi possível ler a lista de fontes %1: %2")
                               .arg(caminho, f.errorString())};
    return QString::fromUtf8(f.readAll());
}

// Seed lists are named <uf>_<year>.txt, national titles titulos_<edition>.txt.
QStringList listas(const QString& pasta)
{
    QStringList nomes = QDir(pasta).entryList({QStringLiteral("*_*.txt")}, QDir::Files, QDir::Name);
    nomes.removeIf([](const QString& n) { return n.startsWith(QLatin1String("titulos_")); });
    return nomes;
}

} // namespace

QString NomeTabela(Tabela t)
{
    for (const TabelaNome& n : kTabelas)
        if (n.tabela == t)
            return QLatin1String(n.nome);
    return {};
}

QHash<QString, QString> LeTitulos(const QString& arquivo, const QString& texto)
{
    QHash<QString, QString> titulos;
    bool fim = false;
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        if (fim)
            throw ErroCatalogo{
                QStringLiteral("A lista de títulos %1 tem linhas depois da linha \"fim\".")
                    .arg(arquivo)};
        fim = linha == QLatin1String("fim");
        const qsizetype tab = linha.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            titulos.insert(linha.left(tab), linha.mid(tab + 1));
    }
    if (!fim)
        throw ErroCatalogo{
            QStringLiteral("A lista de títulos %1 está incompleta: termina sem a linha \"fim\".")
                .arg(arquivo)};
    return titulos;
}

QString ProblemaDaPasta(const QString& pasta)
{
    if (!QDir(pasta).exists())
        return QStringLiteral("A pasta das listas de fontes “%1” não existe.").arg(pasta);
    if (listas(pasta).isEmpty())
        return QStringLiteral("A pasta das listas de fontes “%1” não tem nenhuma lista "
                              "(<uf>_<ano>.txt).")
            .arg(pasta);
    return {};
}

std::optional<Catalogo>
LeCatalogo(const QString& arquivo, const QString& texto,
           const std::function<QString(const QString&, const QString&)>& tituloNacional,
           ErroCatalogo& erro)
{
    Leitor leitor(arquivo, tituloNacional);
    if (!leitor.le(texto)) {
        erro.texto = leitor.erro();
        return std::nullopt;
    }
    return leitor.catalogo();
}

std::optional<Catalogo> CatalogoDoAno(const QString& pasta, const QString& uf, int ano)
{
    const QString problema = ProblemaDaPasta(pasta);
    if (!problema.isEmpty())
        throw ErroCatalogo{problema};
    QHash<QString, QHash<QString, QString>> edicoes;
    const auto titulo = [&](const QString& edicao, const QString& codigo) {
        if (!edicoes.contains(edicao)) {
            const QString nome = QStringLiteral("titulos_%1.txt").arg(edicao);
            edicoes.insert(edicao, LeTitulos(nome, leTexto(pasta + QLatin1Char('/') + nome)));
        }
        const QHash<QString, QString>& t = edicoes[edicao];
        const auto it = t.find(codigo);
        return it == t.end() ? QString() : *it;
    };
    const QString prefixo = uf.toLower() + QLatin1Char('_');
    for (const QString& nome : listas(pasta)) {
        if (!nome.startsWith(prefixo))
            continue;
        ErroCatalogo erro;
        std::optional<Catalogo> c =
            LeCatalogo(nome, leTexto(pasta + QLatin1Char('/') + nome), titulo, erro);
        if (!c)
            throw erro;
        if (c->uf == uf && c->cobre(ano))
            return c;
    }
    return std::nullopt;
}

} // namespace velta::catalogo
