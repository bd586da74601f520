#pragma once

#include <array>
#include <optional>
#include <QString>
#include <QStringList>

namespace velta {

class ClientDataSet;
class Tdm;

// The three signature blocks at the foot of a report.
enum class LadoAssinatura { Esquerda = 0, Centro = 1, Direita = 2 };
inline constexpr std::array<LadoAssinatura, 3> kLadosAssinatura{
    LadoAssinatura::Esquerda, LadoAssinatura::Centro, LadoAssinatura::Direita};
// "ESQUERDA", "CENTRO", "DIREITA": the end of the block's field names.
QString SufixoLado(LadoAssinatura lado);

// One block as the editor shows it.
struct BlocoAssinatura
{
    bool faz = true;
    QString nome;
    QString cargo;
    QString cpf;
    int tipo = 0; // the line of the type combo: 0 none, 1 to 5 the types
};

// The lines of the type combos: a blank line and the five kinds of signer.
const QStringList& TiposAssinatura();

// The document of the report signatures, ASSINATURA_RELATORIO.XML in the
// data folder: the name it is stored under in XMLFORFILES.
QString ArquivoAssinaturas();
// Its seventeen fields, CODLO last; sem CODLO: the earlier form.
void DeclaraCamposAssinatura(ClientDataSet& cds, bool comCodlo = true);

// The number at the start of an entity line ("123 - NOME" gives 123), read
// whole; -1 when the line starts with no number.
int NumeroDaLinha(const QString& linha);
// The code before " - " of a unit line, trimmed; the first line (no code)
// gives the empty code.
QString CodigoDaLinha(const QString& linha);

// The data side of the signature editor TFDefineAssina: the entity and unit
// in use, the three blocks shown, the lists of the two combos, and the
// document loaded, converted, repaired and saved through the stored
// documents of the shared data module (its CdsAssinatura).
class TDefineAssinaturas
{
public:
    explicit TDefineAssinaturas(Tdm& dm);
    // Closes the scratch dataset and the signatures, as the editor does
    // when it goes away.
    ~TDefineAssinaturas();
    TDefineAssinaturas(const TDefineAssinaturas&) = delete;
    TDefineAssinaturas& operator=(const TDefineAssinaturas&) = delete;

    QString VarCodEMP = QStringLiteral("0");
    QString VarCodUNIDADE;
    std::array<BlocoAssinatura, 3> blocos;
    BlocoAssinatura& bloco(LadoAssinatura lado) { return blocos[std::size_t(lado)]; }

    QStringList entidades;
    QStringList unidades;
    // The unit controls are offered (a client of Zodevor, an entity line).
    bool ofereceUnidade = false;

    // The editor's show: the entity lines, the consolidated scope, the
    // document (converted from its earlier form, or deleted and made anew
    // when it is damaged and the user agrees) and its blocks. False when
    // the user kept a damaged document: nothing more is shown.
    bool FormShow();
    void cboEmpChange(const QString& linha);
    void cboUnidadeChange(const QString& linha);
    // Stores the three blocks (as they are in `blocos`) for the entity and
    // unit in use.
    void BtnConfirmaClick();

    void CarregaEntidades();
    void CarregaUnidades();
    // One block, or all three (with their types) when none is given.
    void MostraAssinaturas(std::optional<LadoAssinatura> lado = std::nullopt);
    // A type combo changed: the block from the entity register, or the
    // stored block again for the blank type or an entity without a row.
    void PreencheAssinaturaPorTipo(LadoAssinatura lado, int tipo);
    // Loads the document into CdsAssinatura, creating and storing an empty
    // one when there is none; an earlier document without CODLO is
    // converted and stored first.
    void CarregaDocumento();

private:
    bool localizaLinha();
    void converteDocumentoAnterior();
    void criaDocumentoVazio();

    Tdm& m_dm;
};

} // namespace velta
