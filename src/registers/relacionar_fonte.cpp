/*
 * Shows the VINCODIGO records with their court funding-source code and lets the user change that
 * code alone. _Show opens the records and loads the court's list, whose presence in m_temLista
 * decides how descriptions and missing codes are answered. Changes gather in cdsFonte until
 * m_gravacao writes them on _Salvar or drops them on _Voltar. List lookups use the digits of a
 * code, so punctuation in a stored code doesn't matter.
 */
#include "registers/relacionar_fonte.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "shell/formatacao.h"
#include "shell/listas_tribunal.h"

namespace velta {

namespace {

const QString kArquivo = ArquivoListaTribunal(QStringLiteral("FONTE_RECURSO"), 2019);

} // namespace

// COALESCE keeps CODIGO from turning NULL when one part is NULL: group "01" and code "110" give
// "01 110". DESCRICAO is cut to 40 characters.
TRelacionarFonte::TRelacionarFonte(Tdm& dm, QString pastaTabelas)
    : cdsFonte(
          QStringLiteral("cdsFonte"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          QStringLiteral("SELECT PK_VINCODIGO, VINGRUPO, VINCODIGO,\n"
                         "  CAST(COALESCE(VINGRUPO, '') || ' ' || COALESCE(VINCODIGO, '') AS "
                         "VARCHAR(7)) AS CODIGO,\n"
                         "  CAST(SUBSTRING(COALESCE(VINCODIGONOME, '') FROM 1 FOR 40) AS "
                         "VARCHAR(40)) AS DESCRICAO,\n"
                         "  VINCODIGO_TCE\n"
                         "FROM VINCODIGO ORDER BY VINGRUPO, VINCODIGO")),
      cdsXML_FONTE(QStringLiteral("cdsXML_FONTE")), m_dm(dm),
      m_pastaTabelas(std::move(pastaTabelas)),
      m_gravacao(dm, cdsFonte,
                 {QStringLiteral("Não Foi Possivel Salvar o Relacionamento!"),
                  QStringLiteral("Não Foi Possivel Salvar o Relacionamento:\r"),
                  QStringLiteral("Alteração Salva Com Sucesso!")})
{
    ProvedorConectado& p = cdsFonte.provedor();
    p.setTableName(QStringLiteral("VINCODIGO"));
    p.setKeyFields(QStringLiteral("PK_VINCODIGO"));
    // A record is found by PK_VINCODIGO alone, so another user's change to its other columns
    // doesn't block the save.
    p.setUpdateMode(UpdateMode::WhereKeyOnly);
    // CODIGO and DESCRICAO are computed by the SELECT and can't be written back; with the key and
    // the code's parts also excluded, VINCODIGO_TCE is left as the column to update.
    p.setFieldsNotInUpdate(QStringLiteral("PK_VINCODIGO;VINGRUPO;VINCODIGO;CODIGO;DESCRICAO"));
    LigaEventosCadastro(cdsFonte, false);
    cdsFonte.beforeInsert = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("Não é possível incluir vínculos nesta tela."));
    };
    cdsFonte.afterOpen = [](ClientDataSet& d) {
        // The fields are set up after each opening, with all but VINCODIGO_TCE read-only.
        for (int i = 0; i < d.fieldCount(); ++i)
            d.field(i).setReadOnly(d.field(i).fieldName() != QLatin1String("VINCODIGO_TCE"));
        for (const char* oculto : {"PK_VINCODIGO", "VINGRUPO", "VINCODIGO"})
            d.fieldByName(QLatin1String(oculto)).setVisible(false);
        d.fieldByName(QStringLiteral("VINCODIGO_TCE")).setDisplayLabel(QStringLiteral(" SAGRES "));
        d.fieldByName(QStringLiteral("CODIGO")).setDisplayLabel(QStringLiteral(" Código"));
        d.fieldByName(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral(" Descrição"));
    };
}

void TRelacionarFonte::_Show()
{
    cdsFonte.close();
    cdsFonte.open();
    m_temLista = CarregaListaTribunal(cdsXML_FONTE, m_pastaTabelas, kArquivo);
}

std::optional<QString> TRelacionarFonte::DescricaoDoCodigo() const
{
    // The missing list is tested first, so that the caller can tell "no list" (no value) from "no
    // description" (an empty text).
    if (!m_temLista)
        return std::nullopt;
    if (!cdsFonte.active() || cdsFonte.isEmpty())
        return QString();
    const QString codigo =
        SomenteNumeros(cdsFonte.fieldByName(QStringLiteral("VINCODIGO_TCE")).asString());
    const std::vector<Value> achado =
        cdsXML_FONTE.lookup(QStringLiteral("CODIGO"), {Value(codigo)}, QStringLiteral("DESCRICAO"));
    // A code without digits gives an empty text whatever the lookup returned.
    if (codigo.isEmpty() || achado.empty())
        return QString();
    return QString(17, QLatin1Char(' ')) + achado.at(0).toString().trimmed();
}

bool TRelacionarFonte::CodigoAusente(const Value& codigo) const
{
    const QString digitos = SomenteNumeros(codigo.toString());
    if (codigo.toString().trimmed().isEmpty())
        return true;
    // Without the list, a code that is not blank is taken as present. With it, "1.500" is sought
    // as "1500".
    return m_temLista &&
           cdsXML_FONTE.lookup(QStringLiteral("CODIGO"), {Value(digitos)}, QStringLiteral("CODIGO"))
               .empty();
}

void TRelacionarFonte::CodigoEscolhido(const QString& codigo)
{
    if (!cdsFonte.active() || cdsFonte.isEmpty())
        return;
    if (cdsFonte.state() != DataSetState::Edit)
        cdsFonte.edit();
    cdsFonte.fieldByName(QStringLiteral("VINCODIGO_TCE")).setValue(codigo);
    // Posting puts the choice in the dataset only; the database gets it with _Salvar.
    cdsFonte.post();
}

bool TRelacionarFonte::_Salvar()
{
    return m_gravacao.grava(true);
}

void TRelacionarFonte::_Voltar()
{
    // Pending changes are cancelled before the dataset is closed.
    m_gravacao.cancela();
    cdsFonte.close();
}

} // namespace velta
