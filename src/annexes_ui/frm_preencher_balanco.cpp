#include "annexes_ui/frm_preencher_balanco.h"

#include "platform/ini/ini_file.h"
#include "platform/widgets/tela_provisoria.h"
#include "shell/suite.h"

#include <QShowEvent>

namespace velta {

QPointer<TFrmPreencherBalanco> FrmPreencherBalanco;
QPointer<TFrmLocalizadespesa> FrmLocalizadespesa;

TFrmPreencherBalanco::TFrmPreencherBalanco(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmPreencherBalanco"));
    MontaTelaProvisoria(*this, QStringLiteral("Relação de Restos à Pagar Processador de "
                                              "Exercícios anteriores pagos no exercício de "
                                              "referência da prestação de contas"));
}

QString TFrmPreencherBalanco::arquivoIni()
{
    return PastaPrograma() + QStringLiteral("parVELTA.ini");
}

void TFrmPreencherBalanco::showEvent(QShowEvent* evento)
{
    if (!evento->spontaneous())
        m_caminhoModelo = ini::IniFile(arquivoIni()).readString(u"TIRVO", u"PATHXML");
    TForm::showEvent(evento);
}

TFrmLocalizadespesa::TFrmLocalizadespesa(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmLocalizadespesa"));
    MontaTelaProvisoria(*this, QStringLiteral("Localizar Unidade Orçamentária"));
}

} // namespace velta
