#pragma once

#include "sagres/documento_sagres.h"
#include "sagres/escritor_arquivo.h"
#include "shell/mensagens.h"

#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <span>
#include <vector>

namespace velta {

struct TipoContaCorrente;

// What sets one exercise year's SAGRES layout apart from another's, as
// data and a few small strategies: the court's code-list files, the minimum
// database script, the element-name rule and the openings of the
// documents, the current-account kinds of the entries file, the entity
// scope of a run and the files with their writers. The run, the checks, the
// error log and the document frame are the same for every year; a year is
// a profile, and this is the only place a year's differences live.
class PerfilGerador
{
public:
    using Escritores = std::vector<std::unique_ptr<EscritorArquivo>>;
    // The condition on TABEMPRESA.EMPRESA that every query of a run
    // appends, from the entity type, whether an entity of type 1 goes with
    // the consolidated entity 0 (else with its management unit), the entity
    // and the entities of its management unit (parsed integers).
    using FiltroEmpresa = std::function<QString(int tipoEntidade, bool comConsolidada, int empresa,
                                                const QList<int>& entidadesDaUnidade)>;

    // One file of the layout: its base name ("CadastrosAuxiliares") and
    // how its document opens.
    struct Documento
    {
        QString arquivo;
        AberturaDocumento abertura;
    };

    int ano = 0;

    // The court's code lists in the table-definitions folder.
    QString arquivoSubElemento;
    QString arquivoFonteRecurso;
    QString arquivoCodigoAplicacao;
    QString arquivoReceitaOrcamentaria;

    // VERSAO.NROSCRIPT the database must have reached.
    int versaoMinimaScripts = 0;

    // Whether an element named without prefix takes its parent's prefix
    // (2023) or is written as named (the earlier layouts).
    bool herdaPrefixo = true;

    // What the ticked box "Exportar Dados Consolidados" sends for an entity
    // of type 1: every entity of its management unit (true, 2022), or the
    // entity with the consolidated entity 0 (false, 2023); the unticked box
    // sends the other one.
    bool consolidadoPelaUnidade = false;

    // The texts a layout spells its own way.
    struct Textos
    {
        // ERRO of a revenue of the relationship check missing from the
        // court's list.
        QString receitaNaoEncontrada;
        // ERRO of an asset account without its financial-surplus
        // indicator, before ", Nº SAGRES = " and the entry number.
        QString superavitInexistente;
        // The message of a cancel while the files are written; empty: the
        // run ends without one.
        QString cancelamentoNaEscrita;
    };
    Textos textos;

    // The personnel pattern of the restos a pagar not processed: on the
    // expense category of the previous exercise, group 1, modality other
    // than 71 and an element (with, where listed, one of its sub-elements)
    // of the pattern. The rests of the pattern issued from 2013 on are of
    // type 3; the others of type 2, which leaves out the pattern with the
    // further elements `elementosForaDoTipo2`.
    struct PadraoPessoal
    {
        struct Elemento
        {
            const char* elemento;
            // Empty: any sub-element.
            std::vector<const char*> subElementos;
        };
        std::vector<Elemento> elementos;
        std::vector<const char*> elementosForaDoTipo2;
    };
    PadraoPessoal pessoalRestos;

    // Whether the restos a pagar carried into the exercise go in January's
    // EmpenhoseRP only (2022, 2023) or in every month's (2021); a month
    // that does not send them says it found none.
    bool restosSoEmJaneiro = true;

    // Whether the error row of a program without a name is keyed by the
    // program's code (2021, 2022) or has no key (2023).
    bool programaSemNomePeloCodigo = false;

    // How a funding-source group of the commitments, the restos a pagar and
    // the entry items is checked, and what a refused one becomes.
    struct GrupoFonte
    {
        // By the codes of the court's source list of the run
        // (`arquivoFonteRecurso`, its CODIGO, the group taken to three
        // characters) instead of the state's rules (VALIDA_GRUPO_FR).
        bool pelaListaDoTribunal = false;
        // The group an entry item sends in place of a refused one.
        const char* padraoDosItens = "500";
        // Whether a commitment or a rest sends that group too in place of a
        // refused one (else the group as it stands, with the error row).
        bool padraoNosEmpenhos = false;
    };
    GrupoFonte grupoFonte;

    // The accounts BalancetesContabeis sends, a condition on the court
    // chart CONPLA_TCE under the alias P.
    QString contasDoBalancete = QStringLiteral("P.TIPO = 'A'");

    // Whether the window reports its page view to the analytics client
    // when it is shown.
    bool visualizacaoDaJanela = true;
    // The window's caption.
    QString tituloJanela = QStringLiteral("Gerar Arquivo XML");
    // Whether an entity code typed in the window that is not a whole number
    // is an entity not found, with its message and the entity lookup (else
    // it is refused as no number).
    bool entidadeNaoNumericaNaoEncontrada = false;

    // The boxes of the run's messages where the layout gives them a kind of
    // their own; the others are information boxes, the questions
    // confirmations.
    struct TiposDeMensagem
    {
        // What the window's fields hold refused: the month, the year, the
        // entity, the folder, the unit code and the two CPFs.
        TipoMensagem campos = TipoMensagem::Informacao;
        // The monthly trial balance of an entity missing.
        TipoMensagem balanceteAusente = TipoMensagem::Informacao;
        // The questions on payments without an allocation and on
        // allocations that differ from the payments.
        TipoMensagem perguntasDoRateio = TipoMensagem::Confirmacao;
        // The question on the revenue relationship's errors.
        TipoMensagem perguntaDasReceitas = TipoMensagem::Confirmacao;
    };
    TiposDeMensagem tiposDeMensagem;

    // Whether the listing of the fichas of a unit that more than one
    // entity uses has the ficha before the entity (else after it).
    bool fichaAntesDaEntidade = false;

    std::vector<Documento> documentos;

    // The current-account kinds of the type codes "(0)" on, indexed by the
    // code.
    std::span<const TipoContaCorrente> tiposContaCorrente;

    FiltroEmpresa filtroEmpresa = FiltroEmpresaDaUnidade;

    // The file writers in the order the run calls them.
    std::function<Escritores()> escritores;

    // How the document of a file of the layout opens; the file must be one
    // of `documentos`.
    const AberturaDocumento& abertura(const QString& arquivo) const;
    // The kind of a trimmed type code as the journal gives it ("(7)"),
    // nullptr for a code the layout does not have.
    const TipoContaCorrente* tipoDoCodigo(const QString& codigo) const;

    // The entity alone, with the consolidated entity 0, or every entity of
    // the management unit (and the rows without entity).
    static QString FiltroEmpresaDaUnidade(int tipoEntidade, bool comConsolidada, int empresa,
                                          const QList<int>& entidadesDaUnidade);

    // What the layouts from 2022 on share: the minimum script, the court's
    // code lists of `anoDasListas` (VELTA_SUBELEMDESP_<ano>.XML,
    // VELTA_FONTE_RECURSO_<ano>.XML, VELTA_RECEITAORC_<ano>.XML; the
    // application codes are those of 2019), the four files with their
    // openings and their writers. The year's profile sets the rest.
    static PerfilGerador DoLayout(int ano, int anoDasListas);
    // The four files' writers in the order a run calls them.
    static Escritores EscritoresDoLayout();

    // The profile of an exercise year, nullptr for a year without a
    // generator.
    static const PerfilGerador* DoAno(int ano);
    // The years with a generator, oldest first.
    static std::vector<int> Anos();
};

} // namespace velta
