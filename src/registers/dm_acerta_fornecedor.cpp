/*
 * Moves suppliers to another send reference, in the grid or in bulk, and saves the changes
 * together. abre is the one place where cdsFOR gets its query: _Filtrar narrows the list, _Alterar
 * writes to the rows left in it, and _Gravar or _Cancelar reach m_gravacao through Transacao.
 * _Show reads the exercise year and builds the references, so Referencias returns an empty list
 * until it has run.
 */
#include "registers/dm_acerta_fornecedor.h"

#include "data/dm.h"
#include "registers/conexao_tela.h"
#include "shell/mensagens.h"

namespace velta {

namespace {

// The two failure texts are given here; the remaining ones keep the defaults of
// GravacaoUnica::Textos.
GravacaoUnica::Textos textos()
{
    return {QStringLiteral("Os registros não foram salvos! Erro!"),
            QStringLiteral("Os registros não foram salvos: ")};
}

const QString kFornecedores =
    QStringLiteral("SELECT REF, CPFCNPJ, NOME, ENDERECO, NUMERO, BAIRRO, CEP, FONE, TIPO, UF,"
                   " CIDADE FROM SAGRES_FORNECEDOR");

} // namespace

const VocabularioTela& VocabularioReferencias()
{
    static const VocabularioTela v{"EDIT/PEGA_TEXTO", "EDIT/FOCO", "COMBO/PEGA_TEXTO",
                                   "COMBO/LIMPAR",    "COMBO/ADD", "COMBO/FOCO"};
    return v;
}

// The month is padded to two digits and the year appended as given: "2024" yields "01.2024" to
// "12.2024".
QStringList ReferenciasDoExercicio(const QString& ano)
{
    QStringList referencias;
    for (int mes = 1; mes <= 12; ++mes)
        referencias << QStringLiteral("%1.").arg(mes, 2, 10, QLatin1Char('0')) + ano;
    return referencias;
}

TDMAcertaFornecedor::TDMAcertaFornecedor(Tdm& dm)
    : cdsFOR(QStringLiteral("cdsFOR"), dm.Conexao, [&dm] { dm.AbreConexao(); }), m_dm(dm),
      m_gravacao(dm, cdsFOR, textos())
{
    FechaConexaoParaTela(dm);
    ProvedorConectado& p = cdsFOR.provedor();
    p.setTableName(QStringLiteral("SAGRES_FORNECEDOR"));
    p.setKeyFields(QStringLiteral("CPFCNPJ"));
    p.setUpdateMode(UpdateMode::WhereKeyOnly);
    LigaEventosCadastro(cdsFOR, false);
    // Raising here stops the insertion, so the grid cannot add suppliers.
    cdsFOR.beforeInsert = [](ClientDataSet&) {
        throw DataSetError(QStringLiteral("Não é possível incluir fornecedores nesta tela."));
    };
    // Runs after each open, because abre closes and reopens the dataset, and the captions, the
    // lock on CIDADE and the hidden columns have to hold for the new result too.
    cdsFOR.afterOpen = [](ClientDataSet& d) {
        struct Coluna
        {
            const char* campo;
            const char* titulo;
        };
        static const Coluna colunas[] = {{"REF", "REFERÊNCIA"}, {"CPFCNPJ", "CPF/CNPJ"}};
        for (const Coluna& c : colunas)
            if (Field* f = d.findField(QLatin1String(c.campo)))
                f->setDisplayLabel(QString::fromUtf8(c.titulo));
        if (Field* f = d.findField(QStringLiteral("CIDADE")))
            f->setReadOnly(true);
        // The grid shows the reference, the number, the name and the city.
        for (const char* oculto : {"ENDERECO", "NUMERO", "BAIRRO", "CEP", "FONE", "TIPO", "UF"})
            if (Field* f = d.findField(QLatin1String(oculto)))
                f->setVisible(false);
    };
    // No condition is passed, so this list includes the suppliers without a reference, which
    // _Filtrar leaves out.
    abre(QString(), QString(), QString());
}

QVariant TDMAcertaFornecedor::ComandoTela(const QString& tipo, const QString& acao,
                                          const QVariant& valor, QObject* controle)
{
    return velta::ComandoTela(VocabularioReferencias(), tipo, acao, valor, controle);
}

// kCancelar drops the pending changes and still returns false; kGravar returns whether the save
// worked; any other op does nothing and returns false.
bool TDMAcertaFornecedor::Transacao(const QString& op, ConjuntoDm& cds, bool confirmacao)
{
    // Only this screen's dataset is saved or cancelled here.
    (void)cds;
    if (op == kCancelar) {
        m_gravacao.cancela();
        return false;
    }
    return op == kGravar && m_gravacao.grava(confirmacao);
}

// condicao has to name :CPF when cpf is not empty and :NOME when nome is not empty, since the
// parameters are bound on those same tests. A name typed as "silva" binds "%SILVA%", to match the
// UPPER(NOME) of the condition.
void TDMAcertaFornecedor::abre(const QString& condicao, const QString& cpf, const QString& nome)
{
    cdsFOR.close();
    cdsFOR.setCommandText(kFornecedores + condicao + QStringLiteral(" ORDER BY REF, NOME"));
    if (!cpf.isEmpty())
        cdsFOR.paramByName(QStringLiteral("CPF")).value =
            QStringLiteral("%") + cpf + QStringLiteral("%");
    if (!nome.isEmpty())
        cdsFOR.paramByName(QStringLiteral("NOME")).value =
            QStringLiteral("%") + nome.toUpper() + QStringLiteral("%");
    cdsFOR.open();
}

void TDMAcertaFornecedor::_Show()
{
    m_dm.qrCliente.close();
    m_dm.qrCliente.open();
    // Trimmed because the year is joined to the month, and spaces around it would end up inside
    // the stored reference.
    const QString ano = m_dm.qrCliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
    m_referencias = ReferenciasDoExercicio(ano);
    ComandoTela(QStringLiteral("COMBO"), QStringLiteral("LIMPAR"), {}, Tela.CboAno);
    for (const QString& referencia : m_referencias)
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("ADD"), referencia, Tela.CboAno);
    abre(QString(), QString(), QString());
}

void TDMAcertaFornecedor::_Filtrar()
{
    const QString cpf = ComandoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"),
                                    QStringLiteral("0"), Tela.EdCpf)
                            .toString();
    const QString nome = ComandoTela(QStringLiteral("EDIT"), QStringLiteral("PEGA_TEXTO"),
                                     QStringLiteral("0"), Tela.EdNome)
                             .toString();
    // A fixed first condition lets the optional ones begin with AND. With "123" typed as CPF and
    // no name, the clause is WHERE REF IS NOT NULL AND CPFCNPJ LIKE :CPF.
    QString condicao = QStringLiteral(" WHERE REF IS NOT NULL");
    if (!cpf.isEmpty())
        condicao += QStringLiteral(" AND CPFCNPJ LIKE :CPF");
    if (!nome.isEmpty())
        condicao += QStringLiteral(" AND UPPER(NOME) LIKE :NOME");
    abre(condicao, cpf, nome);
}

// Works on the rows the last abre listed, so filtering first limits the change. With no reference
// chosen, nothing is written and the focus goes to the combo.
void TDMAcertaFornecedor::_Alterar()
{
    const QString referencia =
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("PEGA_TEXTO"), {}, Tela.CboAno)
            .toString();
    if (referencia.isEmpty()) {
        Mensagem(QStringLiteral("Referência Inválida!"), TipoMensagem::Aviso);
        ComandoTela(QStringLiteral("COMBO"), QStringLiteral("FOCO"), {}, Tela.CboAno);
        return;
    }
    AtribuiAosListados(cdsFOR, QStringLiteral("REF"), referencia);
}

bool TDMAcertaFornecedor::_Gravar()
{
    return Transacao(kGravar, cdsFOR, true);
}

void TDMAcertaFornecedor::_Cancelar()
{
    Transacao(kCancelar, cdsFOR, false);
}

} // namespace velta
