#pragma once

#include <QSet>
#include <QString>

namespace velta {

class LinhaConsulta;
class SecaoSagres;
class ServicosEscritor;
class TVerificacoesCadastro;

// The rules a commitment and a rest of an earlier exercise share in
// EmpenhoseRP.xml; where the two sections differ, the section says which.
enum class SecaoEmpenho { Empenho, Restos };

// The procurement process of a commitment before its modality is known:
// the number as the register gives it and the year it belongs to.
struct ProcessoLicitatorio
{
    QString numero;
    QString ano;
};
ProcessoLicitatorio ProcessoDoEmpenho(const QString& numlic, const QString& licano,
                                      const QString& exercicio);

// tipoModaLicitacao: the first of the modality words LICIT contains.
int ModalidadeLicitacao(const QString& licit, SecaoEmpenho secao);

// gen:numero of the process, given its modality.
QString NumeroProcesso(const QString& numero, int modalidade);

// A personnel expense or an aid paid to persons has no creditor document
// to send.
bool CredorDispensado(const QString& categoria, const QString& grupo, const QString& elemento);

// The document of the creditor as the court takes it, before its check
// digits are tested.
QString DocumentoCredor(const QString& audespNumero, const QString& audespTipo);

QString HistoricoEmpenho(const QString& produ);

// tipoEmpenho; the empty text for a type the section does not know.
QString TipoEmpenho(const QString& tpem, SecaoEmpenho secao);

// gen:tipoFontRecurso: use, group and source code (FONCODIGO).
QString FonteEmpenho(const QString& foninduso, const QString& fongrupo, const QString& foncodigo);

// The court's sub-element and application-code lists of one file, as
// sets: a commitment is looked up in memory, not in the dataset.
class ListasTribunal
{
public:
    explicit ListasTribunal(ServicosEscritor& dm);

    // The list file was there when the file began (the run required it).
    bool temSubElementos() const { return m_temSub; }
    bool temAplicacoes() const { return m_temAplicacao; }
    bool subElemento(const QString& elemento, const QString& sub) const;
    bool aplicacao(const QString& codigo) const { return m_aplicacoes.contains(codigo); }

private:
    bool m_temSub;
    bool m_temAplicacao;
    QSet<QString> m_subElementos;
    QSet<QString> m_aplicacoes;
};

// codigoSubeDespesa: the element followed by two digits of the
// sub-element.
struct SubElemento
{
    QString codigo;
    // The pair was not in the court's list, nor was the element's "999".
    bool invalido = false;
    // The code sought in the list, for the error text.
    QString procurado;
};
SubElemento SubElementoDespesa(const QString& desdobroTce, const QString& desdobro,
                               const QString& elemento, const ListasTribunal& listas);

// What a commitment's row gives both sections alike (columns NEMPG, EMPRESA,
// LICIT, TPEM, PRODU, the nature CATEGORIA.GRUPO.MODALIDADE.ELEMENTO,
// DESDOBRO_TCE, DESDOBRO, FONGRUPO, VINGRUPO): the procurement modality and
// process number, the commitment type, the history, and the court's codes
// checked against the court's lists and the funding-source rules. A code the
// court does not know becomes an error row of the section, and the row is
// written all the same. The commitments name the entity in the error text;
// the restos do not.
struct CodigosEmpenho
{
    int modalidade = 0;
    QString numeroProcesso;
    QString tipoEmpenho;
    QString historico;
    SubElemento sub;
    QString grupo;     // FONGRUPO as read
    QString aplicacao; // codigoAplicacao, three digits
};
CodigosEmpenho ConfereCodigosEmpenho(SecaoSagres& secao, const LinhaConsulta& linha,
                                     const ProcessoLicitatorio& processo,
                                     const ListasTribunal& listas, ServicosEscritor& dm,
                                     SecaoEmpenho qual);

} // namespace velta
