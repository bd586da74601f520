#pragma once

#include "platform/widgets/form.h"
#include "platform/widgets/resultado_modal.h"

#include <exception>
#include <functional>
#include <QPointer>
#include <QTimer>

namespace velta {

// How many screens can be stacked over backdrops.
inline constexpr int kNiveisFundo = 5;

// What happens to an error raised while a backdrop shows its screen: the
// application installs its exception handler; until then the error is
// written to the log. It must not raise.
void DefineTratadorErroFundo(std::function<void(const std::exception&)> tratador);

// A translucent dark window over the whole work area of the desktop that
// shows one screen modally above itself, a moment after it has covered the
// desktop. One class per nesting level.
class TFrmFundoBase : public TForm
{
    Q_OBJECT
public:
    // The screen it hosts (`X`): not owned.
    QPointer<QDialog> X;

    int nivel() const { return m_nivel; }
    int intervalo() const { return Timer1.interval(); }

    ~TFrmFundoBase() override;

protected:
    TFrmFundoBase(int nivel, int intervaloMs);

    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    // Level 1 refuses a close from the window system (Alt+F4).
    virtual bool aceitaFecharPeloSistema() const { return true; }

private:
    void Timer1Timer();
    void cobreAreaDeTrabalho();

    QTimer Timer1;
    int m_nivel;
    bool m_exibindo = false;
};

class TFrmFundo : public TFrmFundoBase
{
    Q_OBJECT
public:
    TFrmFundo() : TFrmFundoBase(1, 100) {}

protected:
    bool aceitaFecharPeloSistema() const override { return false; }
};

class TFrmFundo2 : public TFrmFundoBase
{
    Q_OBJECT
public:
    TFrmFundo2() : TFrmFundoBase(2, 100) {}
};

class TFrmFundo3 : public TFrmFundoBase
{
    Q_OBJECT
public:
    TFrmFundo3() : TFrmFundoBase(3, 100) {}
};

class TFrmFundo4 : public TFrmFundoBase
{
    Q_OBJECT
public:
    TFrmFundo4() : TFrmFundoBase(4, 50) {}
};

class TFrmFundo5 : public TFrmFundoBase
{
    Q_OBJECT
public:
    TFrmFundo5() : TFrmFundoBase(5, 50) {}
};

// The backdrop open on a level (1 to 5), nullptr when the level is free.
TFrmFundoBase* FundoDoNivel(int nivel);
// The lowest free level, 0 when all five are taken.
int NivelLivre();

// Shows a created, hidden screen modally over a backdrop of the lowest free
// level and answers its modal result (mrCancel for Rejected); 0 when no
// level is free, the screen then not shown at all. The caller frees the
// screen afterwards. An error raised while the screen is shown goes to the
// handler of DefineTratadorErroFundo and the answer is mrCancel; the level
// is free again in every case.
int MostraModalComFundo(QDialog& tela);

} // namespace velta
