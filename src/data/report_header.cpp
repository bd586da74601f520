#include "data/report_header.h"

#include "data/dm.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "shell/formatacao.h"

namespace velta {

namespace {

const QString kFonteAssinatura = QStringLiteral("ASSINATURA");

QString condicaoDoLado(LadoAssinatura lado)
{
    switch (lado) {
    case LadoAssinatura::Esquerda:
        return QStringLiteral("assinaEsquerda");
    case LadoAssinatura::Centro:
        return QStringLiteral("assinaCentro");
    case LadoAssinatura::Direita:
        break;
    }
    return QStringLiteral("assinaDireita");
}

QStringList camposAssinatura()
{
    QStringList campos{QStringLiteral("COD_EMPRESA")};
    for (LadoAssinatura lado : kLadosAssinatura)
        for (const char* prefixo : {"FAZ_", "NOME_", "CARGO_", "CPF_"})
            campos << QString::fromLatin1(prefixo) + SufixoLado(lado);
    for (LadoAssinatura lado : kLadosAssinatura)
        campos << QStringLiteral("TIPO_") + SufixoLado(lado);
    return campos;
}

QByteArray leLogo(Tdm& dm)
{
    ClientDataSet& logo = dm.cdsLogo;
    logo.close();
    logo.open();
    QByteArray bytes;
    if (!logo.isEmpty()) {
        const Field* mostra = logo.findField(QStringLiteral("MOSTRA"));
        if (!mostra || mostra->asString().trimmed() != QLatin1String("N"))
            bytes = logo.fieldByName(QStringLiteral("LOGO")).asBytes();
    }
    logo.close();
    return bytes;
}

QString exercicioDoCliente(Tdm& dm)
{
    if (!dm.qrCliente.active())
        dm.qrCliente.open();
    return dm.qrCliente.isEmpty() ? QString()
                                  : dm.qrCliente.fieldByName(QStringLiteral("MEXER")).asString();
}

} // namespace

QString CabecalhoRelatorio::enderecoCnpj() const
{
    return endereco + QStringLiteral("  -  CNPJ: ") + cnpj;
}

QString FormataCNPJ(const QString& cnpj)
{
    const QString d = SomenteNumeros(cnpj);
    if (d.size() != 14)
        return d;
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
           d.mid(12, 2);
}

CabecalhoRelatorio LeCabecalhoCliente(Tdm& dm)
{
    CabecalhoRelatorio c;
    ClientDataSet& cab = dm.cdsCabRel;
    cab.close();
    cab.open();
    if (!cab.isEmpty()) {
        c.nome = cab.fieldByName(QStringLiteral("CLNT1")).asString().trimmed();
        c.endereco = cab.fieldByName(QStringLiteral("ENDERE")).asString().trimmed();
        c.cnpj = FormataCNPJ(cab.fieldByName(QStringLiteral("CGC")).asString());
        c.exercicio = cab.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
    }
    cab.close();
    c.logo = leLogo(dm);
    return c;
}

CabecalhoRelatorio LeCabecalhoEntidade(Tdm& dm, int entidade)
{
    CabecalhoRelatorio c;
    c.nome = dm.Retorna_Entidade(QStringLiteral("NOME"), entidade).trimmed();
    c.endereco = dm.Retorna_Entidade(QStringLiteral("ENDERECO"), entidade).trimmed();
    c.cnpj = FormataCNPJ(dm.Retorna_Entidade(QStringLiteral("CNPJ"), entidade));
    c.exercicio = exercicioDoCliente(dm).trimmed();
    c.logo = leLogo(dm);
    return c;
}

void RegistraCabecalho(report::Report& relatorio, const CabecalhoRelatorio& cabecalho)
{
    const auto texto = [&relatorio](const char* nome, const QString& valor) {
        relatorio.defineExpression(QString::fromLatin1(nome),
                                   [valor](const report::RowContext&) { return Value(valor); });
    };
    texto("cabNome", cabecalho.nome);
    texto("cabEndereco", cabecalho.endereco);
    texto("cabCnpj", cabecalho.cnpj);
    texto("cabEnderecoCnpj", cabecalho.enderecoCnpj());
    texto("cabExercicio", cabecalho.exercicio);
    const QByteArray logo = cabecalho.logo;
    relatorio.defineAdjuster(QStringLiteral("cabLogo"),
                             [logo](const report::RowContext&, report::Element& e) {
                                 e.imageData = logo;
                                 e.visible = !logo.isEmpty();
                             });
}

report::Band& AdicionaCabecalhoPadrao(report::Report& relatorio, const QString& titulo)
{
    const double largura = relatorio.page.printableWidth();
    if (relatorio.caption.isEmpty())
        relatorio.caption = titulo.trimmed();
    report::Band& banda = relatorio.pageHeader(26);
    banda.image({}, {0, 0, 20, 20})
        .named(QStringLiteral("imgLogo"))
        .adjustWith(QStringLiteral("cabLogo"));
    // a long name wraps short of the exercise and pushes the lines below
    banda.calc(QStringLiteral("cabNome"), {24, 1, largura - 64, 6})
        .named(QStringLiteral("lblEntidade"))
        .bold()
        .fontSize(12)
        .grow();
    banda.calc(QStringLiteral("cabEnderecoCnpj"), {24, 8, largura - 64, 5})
        .named(QStringLiteral("lblEndereco"))
        .fontSize(8);
    banda.label(QStringLiteral("Exercício:"), {largura - 38, 1, 18, 5}).fontSize(8);
    banda.calc(QStringLiteral("cabExercicio"), {largura - 20, 1, 20, 5})
        .named(QStringLiteral("lblExercicio"))
        .fontSize(8)
        .alignRight();
    banda.label(titulo, {0, 19, largura, 6})
        .named(QStringLiteral("lblTitulo"))
        .bold()
        .fontSize(11)
        .alignCenter();
    banda.hline(25.5, 0, largura).outline(0.4);
    return banda;
}

std::shared_ptr<report::TableSource> FonteAssinatura(ClientDataSet& CdsAssinatura)
{
    const QStringList campos = camposAssinatura();
    auto fonte = std::make_shared<report::TableSource>(campos);
    if (!CdsAssinatura.active() || CdsAssinatura.isEmpty())
        return fonte;
    // The entity's own row where there is one, rather than one of its units.
    CdsAssinatura.checkBrowseMode();
    const Bookmark atual = CdsAssinatura.eof() ? 0 : CdsAssinatura.bookmark();
    Bookmark escolhido = 0;
    for (CdsAssinatura.first(); !CdsAssinatura.eof() && escolhido == 0; CdsAssinatura.next()) {
        const Field* codlo = CdsAssinatura.findField(QStringLiteral("CODLO"));
        if (!codlo || codlo->asString().trimmed().isEmpty())
            escolhido = CdsAssinatura.bookmark();
    }
    if (escolhido == 0 && atual != 0) {
        escolhido = atual;
    } else if (escolhido == 0) {
        CdsAssinatura.first();
        escolhido = CdsAssinatura.bookmark();
    }
    CdsAssinatura.gotoBookmark(escolhido);
    std::vector<Value> valores;
    for (const QString& campo : campos) {
        const Field* f = CdsAssinatura.findField(campo);
        valores.push_back(f ? f->value() : Value());
    }
    fonte->addRow(valores);
    if (atual != 0 && CdsAssinatura.bookmarkValid(atual))
        CdsAssinatura.gotoBookmark(atual);
    return fonte;
}

void RegistraAssinaturas(report::Report& relatorio, std::shared_ptr<report::TableSource> fonte)
{
    relatorio.addSource(kFonteAssinatura, std::move(fonte));
    for (LadoAssinatura lado : kLadosAssinatura) {
        const QString faz = QStringLiteral("FAZ_") + SufixoLado(lado);
        relatorio.defineCondition(condicaoDoLado(lado), [faz](const report::RowContext& linha) {
            return linha.value(faz).toBool();
        });
    }
}

void AdicionaAssinaturas(report::Band& banda, double topo, double largura)
{
    auto blocos = std::make_shared<report::Report>();
    blocos->name = QStringLiteral("Assinaturas");
    report::Band& detalhe = blocos->detail(26);
    const double coluna = largura / 3;
    for (LadoAssinatura lado : kLadosAssinatura) {
        const double x = coluna * int(lado);
        const QString condicao = condicaoDoLado(lado);
        const QString sufixo = SufixoLado(lado);
        detalhe.hline(12, x + 5, x + coluna - 5).visibleWhen(condicao);
        detalhe.field(QStringLiteral("NOME_") + sufixo, {x, 13, coluna, 4})
            .alignCenter()
            .bold()
            .fontSize(8)
            .visibleWhen(condicao);
        detalhe.field(QStringLiteral("CARGO_") + sufixo, {x, 17, coluna, 4})
            .alignCenter()
            .fontSize(7)
            .visibleWhen(condicao);
        detalhe.field(QStringLiteral("CPF_") + sufixo, {x, 21, coluna, 4})
            .alignCenter()
            .fontSize(7)
            .visibleWhen(condicao);
    }
    banda.subReport(blocos, {0, topo, largura, 26}, kFonteAssinatura);
}

} // namespace velta
