#pragma once

#include "platform/dataset/client_dataset.h"

#include <functional>
#include <memory>
#include <QSet>
#include <QString>

namespace velta {

// What the client-dataset interposer takes from the program around it: the
// client record's entity number, developer mode with its access code, and
// where a plain message goes (the shell's message boxes in the program, a
// recorder in a test).
struct AmbienteClientDataSet
{
    std::function<int()> numeroEntidade;
    bool modoDesenvolvedor = false;
    QString codigoDesenvolvedor;
    std::function<void(const QString&)> mensagem;
};

// The suite's client dataset with the module's common behaviour: the
// entity-number parameter before opening, the primary-key and entity-number
// fields found and flagged after opening, their defaults on a new record
// (a temporary negative key that the database replaces when the record is
// saved) and, in developer mode, the listing of required fields left empty
// before a post.
class TClientDataSet : public ClientDataSet
{
public:
    explicit TClientDataSet(QString name = {},
                            std::shared_ptr<const AmbienteClientDataSet> ambiente = {});

    // The program-wide environment the datasets made without one use; the
    // start-up sets it once.
    static void definirAmbientePadrao(std::shared_ptr<const AmbienteClientDataSet> ambiente);

    // The primary-key field and the entity-number field once found; empty
    // before. Found once per dataset and kept, even when the dataset is
    // opened again with other fields.
    const QString& FPK() const { return m_FPK; }
    const QString& FDB() const { return m_FDB; }

    // Makes a field take part in updates, in their condition and in the key.
    void MarcaCampoChave(const QString& nome);

protected:
    void doBeforeOpen() override;
    void doAfterOpen() override;
    void doOnNewRecord() override;
    void doBeforePost() override;

    void AntesDeAbrir();
    void AposAbrir();
    void AoIncluirRegistro();
    void AntesDeGravar();

private:
    const AmbienteClientDataSet& ambiente() const;
    qint64 chaveTemporaria();
    QString listagemRequeridos() const;

    std::shared_ptr<const AmbienteClientDataSet> m_ambiente;
    QString m_FPK;
    QString m_FDB;
    // Temporary keys handed out since the change log was last empty.
    QSet<qint64> m_chavesTemporarias;
};

} // namespace velta
