#pragma once

#include <memory>
#include <QList>
#include <QString>
#include <vector>

namespace velta {

class EscritorArquivo;

// What sets one exercise year's SAGRES layout apart from another's: the
// court's code-list files, the minimum database script, the element-name
// rule of the documents, the entity scope of a run and the files with their
// writers. The run, the checks, the error log and the document frame are
// the same for every year; a year is a profile.
class PerfilGerador
{
public:
    virtual ~PerfilGerador() = default;

    virtual int ano() const = 0;

    // The court's code lists in the table-definitions folder.
    virtual QString arquivoSubElemento() const = 0;
    virtual QString arquivoFonteRecurso() const = 0;
    virtual QString arquivoCodigoAplicacao() const = 0;
    virtual QString arquivoReceitaOrcamentaria() const = 0;

    // VERSAO.NROSCRIPT the database must have reached.
    virtual int versaoMinimaScripts() const = 0;

    // Whether an element named without prefix takes its parent's prefix
    // (2023) or is written as named (the earlier layouts).
    virtual bool herdaPrefixo() const = 0;

    // The condition on TABEMPRESA.EMPRESA that every query of a run
    // appends: the entity alone, with the consolidated entity 0, or every
    // entity of the management unit. The numbers come from parsed integers.
    virtual QString filtroEmpresa(int tipoEntidade, bool consolidado, int empresa,
                                  const QList<int>& entidadesDaUnidade) const;

    // The file writers in the order the run calls them.
    virtual std::vector<std::unique_ptr<EscritorArquivo>> escritores() const = 0;
};

class Perfil2023 : public PerfilGerador
{
public:
    int ano() const override { return 2023; }
    QString arquivoSubElemento() const override;
    QString arquivoFonteRecurso() const override;
    QString arquivoCodigoAplicacao() const override;
    QString arquivoReceitaOrcamentaria() const override;
    int versaoMinimaScripts() const override { return 7211; }
    bool herdaPrefixo() const override { return true; }
    std::vector<std::unique_ptr<EscritorArquivo>> escritores() const override;
};

} // namespace velta
