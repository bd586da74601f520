/*
 * Answers the accounting rules of one state and exercise year: which reference tables to read,
 * which accounts an expense or revenue code maps to, and how codes are laid out. The constructor
 * reads the client record, then CarregaEstadosPCASP fixes the three table states that the lookups
 * later pass as the uf of their queries. FEstado shapes the codes while F_UF_RECEITA, F_UF_DESPESA
 * and F_UF_PLANO choose the rows, and the two can differ. UtilizaPcasp puts its query off until
 * first asked and then keeps the answer.
 */
#include "pcasp/pcasp_service.h"

#include "pcasp/codigos.h"
#include "pcasp/conta_corrente.h"
#include "pcasp/pcasp_uf.h"
#include "pcasp/regras_texto.h"

#include <typeinfo>

namespace velta {

namespace {

// Letter case counts here, unlike in IndiceUF: "rs" matches no rule that lists "RS".
bool umDe(const QString& uf, std::initializer_list<const char*> siglas)
{
    for (const char* s : siglas) {
        if (uf == QLatin1String(s))
            return true;
    }
    return false;
}

QString comBalco(QString filtro)
{
    return filtro.replace(QStringLiteral("/*CONTA*/"), QStringLiteral("BALCO"));
}

} // namespace

TPCASP::TPCASP(const QString& Estado, const QString& Exercicio,
               std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB, const QString& cnpjEspecialMG)
    : FDataAccess(std::move(DataAccess)), FExercicio(Exercicio), FDB(_DB), FEstado(Estado),
      FCunsultaUtilizaPcasp(true)
{
    // Tests the member because the parameter has already been moved from, and does so before the
    // first query dereferences it.
    if (!FDataAccess)
        throw ErroPCASP(
            QStringLiteral("O serviço PCASP foi criado sem acesso aos bancos de dados."));
    // A negative number makes FiltroDB return an empty text, so the cadcli queries below read the
    // whole table. That is acceptable with a single client; with more, row 0 could belong to
    // another one.
    if (_DB < 0) {
        const ResultadoConsulta clientes =
            FDataAccess->ConsultaBase(QStringLiteral("select count(CGC) from cadcli "), {});
        if (clientes.valor(0, 0).toInt64() > 1)
            throw ErroPCASP(QStringLiteral(
                "Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
    }

    const QString filtro = FiltroDB(QString(), QStringLiteral("WHERE"));
    const ResultadoConsulta pcasp =
        FDataAccess->ConsultaBase(QStringLiteral("select pcasp from cadcli ") + filtro, {});
    FPCASPAtivo = pcasp.valor(0, 0).toString() == QLatin1String("S");

    // The SQL expression for the source code is built for MG alone; for other states FFiltroFonte
    // stays empty and goes to the column catalogue that way.
    if (FEstado == QLatin1String("MG")) {
        const ResultadoConsulta cliente =
            FDataAccess->ConsultaBase(QStringLiteral("select cgc from cadcli ") + filtro, {});
        const QString cgc = cliente.valor(0, QStringLiteral("CGC")).toString();
        // The special client comes first because its years up to 2017 would also satisfy the 2022
        // test. In that second layout a foncodigo of '1' is padded to '01' and gives '1', a
        // vingrupo of '5' is padded to '005' and gives '05', and the result is '105'.
        if (!cnpjEspecialMG.isEmpty() && cgc == cnpjEspecialMG && Ano() <= 2017)
            FFiltroFonte = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
        else if (Ano() <= 2022)
            FFiltroFonte = QStringLiteral(
                "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
        else
            FFiltroFonte =
                QStringLiteral(" CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ");
    }

    // Runs last because it needs the state, the year and the data access already in place.
    CarregaEstadosPCASP();
}

std::shared_ptr<IPCASP> TPCASP::Create(const QString& Estado, const QString& Exercicio,
                                       std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB,
                                       const QString& cnpjEspecialMG)
{
    return std::make_shared<TPCASP>(Estado, Exercicio, std::move(DataAccess), _DB, cnpjEspecialMG);
}

// Converted again on each call, so a year that is not a number raises its error in the first rule
// that needs it, possibly long after construction.
int TPCASP::Ano() const
{
    return AnoExercicio(FExercicio);
}

QString TPCASP::FiltroDB(const QString& alias, const QString& palavra) const
{
    return FiltroEntidade(FDB, alias, palavra);
}

// Chooses whose rows the later queries read: "SP" stands for the standard set, otherwise the
// state's own code is used. The year rules of some states take precedence over the flags in
// ESTADOS_PCASP.
void TPCASP::CarregaEstadosPCASP()
{
    const ResultadoConsulta estado = FDataAccess->ConsultaPCASP(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,"
                       "UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = ?"),
        {Value(FEstado)});
    // Anything but an exact "S", a missing row included, means the state has its own tables.
    auto padrao = [&](const char* coluna) {
        return estado.valor(0, QString::fromLatin1(coluna)).toString() == QLatin1String("S");
    };
    // The year is converted only by the rules of the states that need it.
    auto ufDasTabelas = [&](const char* coluna) {
        // For MA the year alone decides and the flag is ignored: 2019 reads the SP tables, 2020
        // its own.
        if (FEstado == QLatin1String("MA"))
            return Ano() >= 2020 ? QStringLiteral("MA") : QStringLiteral("SP");
        if (umDe(FEstado, {"RR", "PI", "PB"}) && Ano() < 2014)
            return QStringLiteral("SP");
        return padrao(coluna) ? QStringLiteral("SP") : FEstado;
    };
    F_UF_RECEITA = ufDasTabelas("UTILIZA_RECEITA_PADRAO");
    F_UF_DESPESA = ufDasTabelas("UTILIZA_DESPESA_PADRAO");

    // PE is in this list but not in the one for revenue and expense, so in 2013 it takes the
    // standard plan while its other two tables still follow their flags.
    if (FEstado == QLatin1String("MA"))
        FUtilizaPlanoPadrao = Ano() < 2020;
    else if (umDe(FEstado, {"RR", "PI", "PB", "PE"}) && Ano() < 2014)
        FUtilizaPlanoPadrao = true;
    else
        FUtilizaPlanoPadrao = padrao("UTILIZA_PLANO_PADRAO");
    F_UF_PLANO = FUtilizaPlanoPadrao ? QStringLiteral("SP") : FEstado;
}

// Copies the settings into pObj, creating the object when the pointer is null. A target of another
// class raises std::bad_cast before any field is written.
void TPCASP::Assign(std::shared_ptr<IPCASP>& pObj) const
{
    // The default constructor is private, which std::make_shared cannot reach, hence the plain
    // new.
    if (!pObj)
        pObj = std::shared_ptr<TPCASP>(new TPCASP());
    auto* alvo = dynamic_cast<TPCASP*>(pObj.get());
    if (alvo == nullptr)
        throw std::bad_cast();
    // Both instances share one data-access object afterwards; only the pointer is copied.
    alvo->FDataAccess = FDataAccess;
    alvo->FPCASPAtivo = FPCASPAtivo;
    alvo->FExercicio = FExercicio;
    alvo->FDB = FDB;
    alvo->FEstado = FEstado;
    alvo->FFiltroFonte = FFiltroFonte;
    alvo->FUtilizaPcasp = FUtilizaPcasp;
    alvo->FUtilizaPlanoPadrao = FUtilizaPlanoPadrao;
    // Travels together with FUtilizaPcasp: a source that has already asked passes on its answer,
    // one that has not leaves the copy to run the query itself.
    alvo->FCunsultaUtilizaPcasp = FCunsultaUtilizaPcasp;
    alvo->F_UF_RECEITA = F_UF_RECEITA;
    alvo->F_UF_DESPESA = F_UF_DESPESA;
    alvo->F_UF_PLANO = F_UF_PLANO;
    // A reused target may still hold natures read for its former year.
    alvo->_CdsNMSC.reset();
}

// Versions, PCASP in use and layout flags.

int TPCASP::RetornaVersaoEvento()
{
    const ResultadoConsulta versao = FDataAccess->ConsultaPCASP(
        QStringLiteral("SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO"), {});
    return versao.valor(0, QStringLiteral("VERSAO")).toInt();
}

// A failed version query counts as out of date, so callers get false instead of the exception.
bool TPCASP::VersaoEventoAtualizada(int versao)
{
    try {
        return RetornaVersaoEvento() >= versao;
    } catch (const std::exception&) {
        return false;
    }
}

bool TPCASP::UtilizaPcasp()
{
    auto calcula = [this] {
        // PA in 2014 depends on the client's own flag; when that is not "S" the state's starting
        // year still decides.
        if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo)
            return true;
        // The starting year is compared with FExercicio as text, which agrees with numeric order
        // for four-digit years: "2013" against "2014" gives true, "2015" gives false.
        const ResultadoConsulta estado = FDataAccess->ConsultaPCASP(
            QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ?"),
            {Value(FEstado)});
        // A state without a row reads as empty text, earlier than any year.
        return QString::compare(estado.valor(0, 0).toString(), FExercicio, Qt::CaseSensitive) <= 0;
    };
    // Asked once per instance; after a failed query the next call asks again.
    if (FCunsultaUtilizaPcasp) {
        FUtilizaPcasp = calcula();
        FCunsultaUtilizaPcasp = false;
    }
    return FUtilizaPcasp;
}

// UtilizaPcasp is evaluated first, so its query may run, and fail, even for a state outside the
// list.
bool TPCASP::UtilizaPcaspEstado()
{
    return UtilizaPcasp() && umDe(FEstado, {"PR", "TO", "RO", "MT", "AL", "RS", "PA"});
}

// The new layout starts in 2018, but for TO in 2019: TO in 2018 still gets the old levels and
// masks.
bool TPCASP::PCASP2018() const
{
    const int ano = Ano();
    if (ano < 2018)
        return false;
    return !(FEstado == QLatin1String("TO") && ano == 2018);
}

// Account mapping of expense natures and revenue codes.

std::shared_ptr<IPCASPDespesaResult> TPCASP::RetornaDespesa(const QString& natureza)
{
    // The code is shaped for the client's own state, though the row may come from the SP set. The
    // RS fallback below searches with the caller's natureza as received, not with this converted
    // text.
    const QString catec = TCatec(natureza).ToString(IndiceUF(FEstado), FExercicio);
    // The codes travel in parameters as wide as any caller's text: a code
    // longer than the column has no row, an empty answer rather than a
    // truncation error.
    ResultadoConsulta linha = FDataAccess->ConsultaPCASP(
        QStringLiteral("select * from TABCATEC where CATEC = CAST(? AS VARCHAR(8191)) "
                       "and uf = ? and ano = ?"),
        {Value(catec), Value(F_UF_DESPESA), Value(FExercicio)});
    // RS keeps the sub-details it created itself in the accounting database.
    if (linha.vazio() && FEstado == QLatin1String("RS"))
        linha = FDataAccess->ConsultaBase(
            QStringLiteral("select * from tabcatec_sub where catecsub = CAST(? AS VARCHAR(8191)) "
                           "and valido = 'S' and importado = 'N'"),
            {Value(natureza)});

    // Created even when no row was found, so the pointer is never null.
    auto resultado = std::make_shared<TPCASPDespesaResult>();
    resultado->SetFiltroDebito(
        comBalco(linha.valor(0, QStringLiteral("EMPENHO_DEBITO")).toString()));
    resultado->SetFiltroCredito(
        comBalco(linha.valor(0, QStringLiteral("EMPENHO_CREDITO")).toString()));
    // The accounts are plain values without a placeholder to replace, and they come from other
    // columns than the filters.
    resultado->SetContaDebito(linha.valor(0, QStringLiteral("CONTA_VARIACAO")).toString());
    resultado->SetContaCredito(linha.valor(0, QStringLiteral("CONTA_COMPETEN")).toString());
    return resultado;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::RetornaReceita(const QString& codigo)
{
    // The search uses the code without full stops: 1112.04 would be looked up as 111204.
    const QString codre =
        TCodre(codigo).ToString(IndiceUF(FEstado), FExercicio).remove(QLatin1Char('.'));
    const ResultadoConsulta linha = FDataAccess->ConsultaPCASP(
        QStringLiteral("select * from tabreceita where codre = CAST(? AS VARCHAR(8191)) "
                       "and uf = ? and ano = ?"),
        {Value(codre), Value(F_UF_RECEITA), Value(FExercicio)});

    auto resultado = std::make_shared<TPCASPReceitaResult>();
    resultado->SetFILTRO_BALCO_PATRIM_V(
        comBalco(linha.valor(0, QStringLiteral("FILTRO_VARIACAO")).toString()));
    resultado->SetFILTRO_BALCO_PATRIM_C(
        comBalco(linha.valor(0, QStringLiteral("FILTRO_COMPETEN")).toString()));
    resultado->SetCONTA_BALCO_PATRIM_V(linha.valor(0, QStringLiteral("CONTA_VARIACAO")).toString());
    resultado->SetCONTA_BALCO_PATRIM_C(linha.valor(0, QStringLiteral("CONTA_COMPETEN")).toString());
    return resultado;
}

// Code levels, masks and widths.

int TPCASP::NiveisCodigoReceita() const
{
    // The first match wins, so the lists of single states must stay ahead of the F_UF_RECEITA
    // test, which would otherwise claim those among them that read the SP tables.
    if (PCASP2018()) {
        if (umDe(FEstado, {"RS", "MT", "TO", "RO", "PR", "AL"}))
            return 11;
        if (FEstado == QLatin1String("BA"))
            return 10;
        // Before 2021 MS falls through: 9 levels from 2019 if it reads the SP tables, 8 otherwise.
        if (FEstado == QLatin1String("MS") && Ano() >= 2021)
            return 10;
        if (umDe(FEstado, {"AC", "CE", "PA", "RN"}))
            return 9;
        // Tests the table state and not the client's: MA in 2019 reads the SP tables and gets 9
        // levels, in 2018 it gets 8.
        if (umDe(F_UF_RECEITA, {"SP", "ES", "MA"}) && Ano() >= 2019)
            return 9;
        return 8;
    }
    if (umDe(FEstado, {"TO", "AL"}))
        return 11;
    if (umDe(FEstado, {"RO", "RS"}))
        return 10;
    if (FEstado == QLatin1String("PR"))
        return 9;
    if (umDe(FEstado, {"MT", "PA", "AC"}))
        return 8;
    return 7;
}

// The opening group of four digits counts as four levels and each later group as one, so
// 0000.00.0.0.00 has 8. A new level count in NiveisCodigoReceita needs its own case here, or it
// falls to the shortest mask.
QString TPCASP::MascaraCodigoReceita() const
{
    const int niveis = NiveisCodigoReceita();
    if (PCASP2018()) {
        switch (niveis) {
        case 11:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)");
        case 10:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00\.00;1;_)");
        case 9:
            return QStringLiteral(R"(0000\.00\.0\.0\.00\.00;1;_)");
        default:
            return QStringLiteral(R"(0000\.00\.0\.0\.00;1;_)");
        }
    }
    switch (niveis) {
    case 11:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)");
    case 10:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00\.00;1;_)");
    case 9:
        return QStringLiteral(R"(0000\.00\.00\.00\.00\.00;1;_)");
    case 8:
        return QStringLiteral(R"(0000\.00\.00\.00\.00;1;_)");
    default:
        return QStringLiteral(R"(0000\.00\.00\.00;1;_)");
    }
}

QString TPCASP::MascaraFonte() const
{
    const int ano = Ano();
    // The longer mask covers 2019 to 2021 only; an empty year reads as 0 and gets the short one.
    if (ano < 2019 || ano >= 2022)
        return QStringLiteral("9.999;1;");
    return QStringLiteral("9.999.9999;1;");
}

// Uses the state passed in, not the instance's own; an unknown code gives 0.
int TPCASP::DigitosUF(const QString& uf) const
{
    return LarguraSubdetalheUF(IndiceUF(uf));
}

// Finds the account paired with a debit account: the row that follows it in GRUPO order. With rows
// A (D) and B (C), asking for A gives B, while asking for B gives an empty text.
QString TPCASP::RetornaContaContrapartida(const QString& conta)
{
    // Reads the year before the exercise: a service for 2024 searches the rows of 2023.
    const ResultadoConsulta grupo = FDataAccess->ConsultaPCASP(
        QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA "
                       "LIKE '2%' AND ANO=? AND UF = ? ORDER BY GRUPO"),
        {Value(QString::number(Ano() - 1)), Value(F_UF_PLANO)});
    const int colunaConta = grupo.indice(QStringLiteral("CONTA"));
    const int colunaDC = grupo.indice(QStringLiteral("D_C"));
    for (std::size_t i = 0; i < grupo.linhas.size(); ++i) {
        if (grupo.valor(i, colunaConta).toString() != conta)
            continue;
        // The first row with the account settles the answer; a later debit row of the same account
        // is not looked for.
        if (grupo.valor(i, colunaDC).toString() != QLatin1String("D"))
            return {};
        // A debit row that is the last one has no next row to move to.
        const std::size_t contrapartida = i + 1 < grupo.linhas.size() ? i + 1 : i;
        return grupo.valor(contrapartida, colunaConta).toString();
    }
    return {};
}

// Current-account column catalogues.

QVariant TPCASP::RetornaCamposContaCorrente(int tipo, const QString& modo) const
{
    return CamposContaCorrentePorPlano({F_UF_PLANO, FExercicio, FFiltroFonte}, tipo, modo);
}

} // namespace velta
