#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QUrl>

namespace velta::test {

// What Qt logs (warnings and the rest) while it lives; one at a time.
class RegistroQt
{
public:
    RegistroQt();
    ~RegistroQt();
    RegistroQt(const RegistroQt&) = delete;
    RegistroQt& operator=(const RegistroQt&) = delete;

    QStringList linhas;

private:
    static void trata(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto);
    QtMessageHandler m_anterior;
};

// While it lives, the addresses of one scheme that the program hands to the
// desktop (QDesktopServices::openUrl) come here instead of to a program.
class EnderecosAbertos : public QObject
{
    Q_OBJECT
public:
    explicit EnderecosAbertos(QString esquema);
    ~EnderecosAbertos() override;

    QList<QUrl> urls;

public slots:
    void abre(const QUrl& url) { urls << url; }

private:
    QString m_esquema;
};

// Types texto into a grid's cell as the user does: the cell's editor opened,
// the text typed over what it shows, Enter; then waits until the editor has
// committed and closed. Nothing is typed when the cell opens no editor.
void DigitaNaCelula(QAbstractItemView& grade, const QModelIndex& celula, const QString& texto);

} // namespace velta::test
