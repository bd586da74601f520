#include "shell_ui/mensagens_qt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace velta {

namespace {

struct DadosBotao
{
    Botao botao;
    const char* rotulo;
    QMessageBox::ButtonRole papel;
};

// In the order the suite's boxes showed them.
constexpr DadosBotao kBotoes[] = {
    {Botao::Sim, "&Sim", QMessageBox::YesRole},
    {Botao::Nao, "&Não", QMessageBox::NoRole},
    {Botao::OK, "OK", QMessageBox::AcceptRole},
    {Botao::Cancelar, "Cancelar", QMessageBox::RejectRole},
    {Botao::Abortar, "&Abortar", QMessageBox::RejectRole},
    {Botao::Repetir, "&Repetir", QMessageBox::AcceptRole},
    {Botao::Ignorar, "&Ignorar", QMessageBox::AcceptRole},
    {Botao::Todos, "&Todos", QMessageBox::YesRole},
    {Botao::NaoParaTodos, "N&ão para todos", QMessageBox::NoRole},
    {Botao::SimParaTodos, "Sim para &todos", QMessageBox::YesRole},
    {Botao::Ajuda, "Aj&uda", QMessageBox::HelpRole},
    {Botao::Fechar, "&Fechar", QMessageBox::RejectRole},
};

// Escape answers Cancel, else No, else OK.
Botao botaoEscape(Botoes botoes)
{
    for (Botao b : {Botao::Cancelar, Botao::Nao, Botao::OK})
        if (botoes.testFlag(b))
            return b;
    return Botao::Nenhum;
}

QMessageBox::Icon icone(TipoMensagem tipo)
{
    switch (tipo) {
    case TipoMensagem::Aviso:
        return QMessageBox::Warning;
    case TipoMensagem::Erro:
        return QMessageBox::Critical;
    case TipoMensagem::Informacao:
        return QMessageBox::Information;
    case TipoMensagem::Confirmacao:
        return QMessageBox::Question;
    case TipoMensagem::Personalizada:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Botao MensagensQt::mostra(const QString& texto, TipoMensagem tipo, Botoes botoes, Botao padrao)
{
    return mostraComTitulo(QStringLiteral("Atenção"), texto, tipo, botoes, padrao);
}

Botao MensagensQt::mostraComTitulo(const QString& titulo, const QString& texto, TipoMensagem tipo,
                                   Botoes botoes, Botao padrao)
{
    // The messages break lines with CR, as the suite's boxes did.
    QString corpo = texto;
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');

    QMessageBox box(icone(tipo), titulo, corpo, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    if (!botoes)
        botoes = Botao::OK;
    QList<std::pair<QAbstractButton*, Botao>> criados;
    const Botao escape = botaoEscape(botoes);
    for (const DadosBotao& dados : kBotoes) {
        if (!botoes.testFlag(dados.botao))
            continue;
        QPushButton* b = box.addButton(QString::fromUtf8(dados.rotulo), dados.papel);
        criados.append({b, dados.botao});
        if (dados.botao == padrao)
            box.setDefaultButton(b);
        if (dados.botao == escape)
            box.setEscapeButton(b);
    }
    box.exec();
    for (const auto& [b, botao] : criados)
        if (box.clickedButton() == b)
            return botao;
    return Botao::Nenhum;
}

} // namespace velta
