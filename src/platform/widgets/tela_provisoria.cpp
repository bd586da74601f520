/*
 * Fills a widget with a title panel, a centred notice and a closing button, stacked in a layout
 * installed on that widget. The widget is the parent of all three, so they are destroyed with it.
 */
#include "platform/widgets/tela_provisoria.h"

#include "platform/widgets/form_base.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

QString TextoTelaProvisoria()
{
    return QStringLiteral("Esta tela ainda não está disponível nesta versão do módulo.");
}

void MontaTelaProvisoria(QWidget& tela, const QString& titulo)
{
    tela.setWindowTitle(titulo.trimmed());
    auto* cabecalho = new PainelTitulo(QStringLiteral("   ") + titulo.trimmed(), &tela);
    cabecalho->setObjectName(QStringLiteral("pTituloProvisorio"));
    auto* aviso = new QLabel(TextoTelaProvisoria(), &tela);
    aviso->setObjectName(QStringLiteral("lblProvisorio"));
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setWordWrap(true);
    auto* sair = new QPushButton(QStringLiteral("Sair"), &tela);
    sair->setObjectName(QStringLiteral("btnSairProvisorio"));
    QObject::connect(sair, &QPushButton::clicked, &tela, &QWidget::close);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(sair);
    // Installs the layout on tela, which must not have one yet: Qt refuses a second.
    auto* coluna = new QVBoxLayout(&tela);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(cabecalho);
    coluna->addWidget(aviso, 1);
    coluna->addLayout(rodape);
    // Only ever enlarges: 800 by 200 becomes 800 by 240.
    tela.resize(qMax(tela.width(), 520), qMax(tela.height(), 240));
}

} // namespace velta
