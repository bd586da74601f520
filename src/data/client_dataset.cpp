/*
 * Hooks the suite's defaults into four dataset events, each override running the base class's
 * handling first and its own step after it. Opening fills the DB parameter beforehand and looks up
 * the key and entity fields afterwards. The new-record step relies on the names found then, so it
 * fills nothing on a dataset that was never opened. Outside data comes from an
 * AmbienteClientDataSet, the dataset's own or the shared default, and an empty function in it
 * switches off the step that needs it.
 */
#include "data/client_dataset.h"

#include <QRandomGenerator>

namespace velta {

namespace {

// Size of the range temporary keys are drawn from, -1 to -10000, and the count at which
// chaveTemporaria stops drawing and counts downwards.
constexpr int kFaixaChaves = 10000;

// Built on first use and returned by reference, so that definirAmbientePadrao can replace the
// pointer itself.
std::shared_ptr<const AmbienteClientDataSet>& ambientePadrao()
{
    static std::shared_ptr<const AmbienteClientDataSet> ambiente =
        std::make_shared<AmbienteClientDataSet>();
    return ambiente;
}

} // namespace

TClientDataSet::TClientDataSet(QString name, std::shared_ptr<const AmbienteClientDataSet> ambiente)
    : ClientDataSet(std::move(name)), m_ambiente(std::move(ambiente))
{
}

void TClientDataSet::definirAmbientePadrao(std::shared_ptr<const AmbienteClientDataSet> ambiente)
{
    // Null puts an empty environment back, which lets ambiente() dereference the default without a
    // test.
    ambientePadrao() = ambiente ? std::move(ambiente) : std::make_shared<AmbienteClientDataSet>();
}

const AmbienteClientDataSet& TClientDataSet::ambiente() const
{
    // The default is looked up on each call, so datasets made before definirAmbientePadrao see the
    // new one too.
    return m_ambiente ? *m_ambiente : *ambientePadrao();
}

void TClientDataSet::doBeforeOpen()
{
    ClientDataSet::doBeforeOpen();
    AntesDeAbrir();
}

void TClientDataSet::doAfterOpen()
{
    ClientDataSet::doAfterOpen();
    AposAbrir();
}

void TClientDataSet::doOnNewRecord()
{
    ClientDataSet::doOnNewRecord();
    AoIncluirRegistro();
}

void TClientDataSet::doBeforePost()
{
    ClientDataSet::doBeforePost();
    AntesDeGravar();
}

void TClientDataSet::AntesDeAbrir()
{
    Param* db = params().find(QStringLiteral("DB"));
    if (!db || !ambiente().numeroEntidade)
        return;
    db->type = FieldType::Integer;
    db->value = ambiente().numeroEntidade();
}

void TClientDataSet::MarcaCampoChave(const QString& nome)
{
    if (fieldCount() == 0)
        return;
    // Every field of the layout has its field object, so the field the
    // name came from is always there.
    if (Field* f = findField(nome)) {
        ProviderFlags& flags = f->providerFlags();
        flags.inUpdate = true;
        flags.inWhere = true;
        flags.inKey = true;
    }
}

void TClientDataSet::AposAbrir()
{
    // The first match in field order wins: with PK_ORIGEM, PK_ITEM and PK_OUTRO it is PK_ITEM.
    // Names are compared in upper case but kept as the dataset spells them.
    if (m_FPK.isEmpty()) {
        for (const FieldDef& d : fieldDefs()) {
            const QString n = d.name.toUpper();
            if (n.startsWith(QLatin1String("PK_")) && n != QLatin1String("PK_AD_REQ") &&
                n != QLatin1String("PK_ORIGEM")) {
                m_FPK = d.name;
                break;
            }
        }
    }
    if (m_FDB.isEmpty()) {
        for (const FieldDef& d : fieldDefs()) {
            if (d.name.toUpper() == QLatin1String("DB")) {
                m_FDB = d.name;
                break;
            }
        }
    }
    // The names are searched once, but the flags are set again after each open.
    if (!m_FPK.isEmpty())
        MarcaCampoChave(m_FPK);
    if (!m_FDB.isEmpty())
        MarcaCampoChave(m_FDB);
}

qint64 TClientDataSet::chaveTemporaria()
{
    // The suite drew -(r + 1) with r from 0 to 9999 and could hand the same
    // key to two new records of one change log; here a key is never handed
    // out twice until the log is empty again.
    if (logChanges() && changeCount() == 0)
        m_chavesTemporarias.clear();
    // Here -1 to -10000 are all taken and the search below would never end, so the next key is the
    // first free one from -10001 down.
    if (m_chavesTemporarias.size() >= kFaixaChaves) {
        qint64 chave = -(kFaixaChaves + 1);
        while (m_chavesTemporarias.contains(chave))
            --chave;
        m_chavesTemporarias.insert(chave);
        return chave;
    }
    int r = static_cast<int>(QRandomGenerator::global()->bounded(kFaixaChaves));
    // A taken key moves on to the next one and wraps at the end: r = 3 gives -4, then -5; after r
    // = 9999 comes r = 0, which is -1.
    while (m_chavesTemporarias.contains(-(r + 1)))
        r = (r + 1) % kFaixaChaves;
    const qint64 chave = -(r + 1);
    m_chavesTemporarias.insert(chave);
    return chave;
}

void TClientDataSet::AoIncluirRegistro()
{
    if (fieldCount() == 0)
        return;
    try {
        // Only null fields are filled, so a value set earlier in the event stays, and no temporary
        // key is used up for a record that already has one.
        if (!m_FDB.isEmpty() && ambiente().numeroEntidade) {
            if (Field* db = findField(m_FDB); db && db->isNull())
                db->setValue(ambiente().numeroEntidade());
        }
        if (!m_FPK.isEmpty()) {
            if (Field* pk = findField(m_FPK); pk && pk->isNull())
                pk->setValue(static_cast<long long>(chaveTemporaria()));
        }
    } catch (const std::exception&) {
        // The suite's defaults never stop a new record.
    }
}

QString TClientDataSet::listagemRequeridos() const
{
    QStringList linhas;
    for (int i = 0; i < fieldCount(); ++i) {
        const Field& f = field(i);
        if (f.required() && f.isNull())
            linhas << f.fieldName() + QLatin1Char('(') + f.asString() + QLatin1Char(')');
    }
    if (linhas.isEmpty())
        return {};
    // Padding to 35 characters puts the closing asterisks under those of the second line; a longer
    // code is not cut.
    const QString primeira =
        (QStringLiteral("** ANALISE APENAS EM ") + ambiente().codigoDesenvolvedor.toUpper())
            .leftJustified(35, QLatin1Char(' ')) +
        QStringLiteral("**");
    QStringList texto{primeira, QStringLiteral("** CAMPOS REQUERIDOS SEM PREENCHER **"),
                      QStringLiteral("**") + name() + QStringLiteral("**")};
    texto += linhas;
    return texto.join(QLatin1Char('\n'));
}

void TClientDataSet::AntesDeGravar()
{
    if (!ambiente().modoDesenvolvedor)
        return;
    try {
        const QString texto = listagemRequeridos();
        if (!texto.isEmpty() && ambiente().mensagem)
            ambiente().mensagem(texto);
    } catch (const std::exception&) {
        // A diagnostic: it never stops the post.
    }
}

} // namespace velta
