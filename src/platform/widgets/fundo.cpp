#include "platform/widgets/fundo.h"

#include <array>
#include <memory>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QtDebug>
#include <QWindow>
#include <utility>

namespace velta {

namespace {

std::array<TFrmFundoBase*, kNiveisFundo> g_niveis{};

std::function<void(const std::exception&)>& tratador()
{
    static std::function<void(const std::exception&)> t;
    return t;
}

void trataErro(const std::exception& e)
{
    if (tratador())
        tratador()(e);
    else
        qWarning().noquote() << "Erro na tela exibida sobre o fundo:" << e.what();
}

std::unique_ptr<TFrmFundoBase> criaFundo(int nivel)
{
    switch (nivel) {
    case 1:
        return std::make_unique<TFrmFundo>();
    case 2:
        return std::make_unique<TFrmFundo2>();
    case 3:
        return std::make_unique<TFrmFundo3>();
    case 4:
        return std::make_unique<TFrmFundo4>();
    default:
        return std::make_unique<TFrmFundo5>();
    }
}

int lidoComoResultado(int resultado)
{
    return resultado == QDialog::Rejected ? mrCancel : resultado;
}

} // namespace

void DefineTratadorErroFundo(std::function<void(const std::exception&)> t)
{
    tratador() = std::move(t);
}

TFrmFundoBase::TFrmFundoBase(int nivel, int intervaloMs) : m_nivel(nivel)
{
    g_niveis[static_cast<std::size_t>(nivel - 1)] = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(200.0 / 255.0);
    QPalette cor = palette();
    cor.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(cor);
    setAutoFillBackground(true);
    cobreAreaDeTrabalho();

    Timer1.setSingleShot(true);
    Timer1.setInterval(intervaloMs);
    connect(&Timer1, &QTimer::timeout, this, &TFrmFundoBase::Timer1Timer);
    Timer1.start();
}

TFrmFundoBase::~TFrmFundoBase()
{
    auto& nivel = g_niveis[static_cast<std::size_t>(m_nivel - 1)];
    if (nivel == this)
        nivel = nullptr;
}

void TFrmFundoBase::cobreAreaDeTrabalho()
{
    const QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela) {
        showFullScreen();
        return;
    }
    QRect area = tela->availableGeometry();
    if (!area.isValid())
        area = tela->geometry();
    setGeometry(0, 0, area.x() + area.width(), area.y() + area.height());
}

void TFrmFundoBase::Timer1Timer()
{
    Timer1.stop();
    if (!X) {
        done(mrCancel);
        return;
    }
    int resultado = mrCancel;
    m_exibindo = true;
    try {
        X->winId();
        if (QWindow* janela = X->windowHandle())
            janela->setTransientParent(windowHandle());
        resultado = lidoComoResultado(X->exec());
    } catch (const std::exception& e) {
        trataErro(e);
        resultado = mrCancel;
    } catch (...) {
        trataErro(std::runtime_error("Erro desconhecido na tela exibida."));
        resultado = mrCancel;
    }
    m_exibindo = false;
    done(resultado);
}

void TFrmFundoBase::closeEvent(QCloseEvent* evento)
{
    if (!aceitaFecharPeloSistema() || m_exibindo) {
        evento->ignore();
        return;
    }
    Timer1.stop();
    TForm::closeEvent(evento);
}

void TFrmFundoBase::keyPressEvent(QKeyEvent* evento)
{
    // A backdrop is not a dialog the user answers: Esc belongs to the
    // screen it hosts.
    if (evento->key() == Qt::Key_Escape) {
        evento->ignore();
        return;
    }
    TForm::keyPressEvent(evento);
}

TFrmFundoBase* FundoDoNivel(int nivel)
{
    if (nivel < 1 || nivel > kNiveisFundo)
        return nullptr;
    return g_niveis[static_cast<std::size_t>(nivel - 1)];
}

int NivelLivre()
{
    for (int n = 1; n <= kNiveisFundo; ++n)
        if (!FundoDoNivel(n))
            return n;
    return 0;
}

int MostraModalComFundo(QDialog& tela)
{
    const int nivel = NivelLivre();
    if (nivel == 0)
        return 0;
    std::unique_ptr<TFrmFundoBase> fundo = criaFundo(nivel);
    fundo->X = &tela;
    int resultado = mrCancel;
    try {
        resultado = lidoComoResultado(fundo->exec());
    } catch (const std::exception& e) {
        trataErro(e);
    }
    return resultado;
}

} // namespace velta
