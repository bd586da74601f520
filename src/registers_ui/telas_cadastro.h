#pragma once

#include "platform/widgets/form.h"

#include <QPointer>

namespace velta {

// The register and relationship screens that the main window opens. The
// three registers free themselves when closed, clearing their own
// reference first; the caller frees the others after they close.

class TFSagreEntidade : public TForm
{
    Q_OBJECT
public:
    explicit TFSagreEntidade(QWidget* parent = nullptr);
};

class TFrmRelacionarCATEC : public TForm
{
    Q_OBJECT
public:
    explicit TFrmRelacionarCATEC(QWidget* parent = nullptr);
};

class TFrmRelacionarFonte : public TForm
{
    Q_OBJECT
public:
    explicit TFrmRelacionarFonte(QWidget* parent = nullptr);
};

class TFSagresUnidade : public TForm
{
    Q_OBJECT
public:
    explicit TFSagresUnidade(QWidget* parent = nullptr);
};

class TFrmAgPolitico : public TForm
{
    Q_OBJECT
public:
    explicit TFrmAgPolitico(QWidget* parent = nullptr);
    ~TFrmAgPolitico() override;
};

extern QPointer<TFrmAgPolitico> FrmAgPolitico;

class TFrmAgPoliticoGestorUnidade : public TForm
{
    Q_OBJECT
public:
    explicit TFrmAgPoliticoGestorUnidade(QWidget* parent = nullptr);
    ~TFrmAgPoliticoGestorUnidade() override;
};

extern QPointer<TFrmAgPoliticoGestorUnidade> FrmAgPoliticoGestorUnidade;

class TFrmAgPoliticoOrdenador : public TForm
{
    Q_OBJECT
public:
    explicit TFrmAgPoliticoOrdenador(QWidget* parent = nullptr);
    ~TFrmAgPoliticoOrdenador() override;
};

extern QPointer<TFrmAgPoliticoOrdenador> FrmAgPoliticoOrdenador;

class TfrmAcertaFornecedor : public TForm
{
    Q_OBJECT
public:
    explicit TfrmAcertaFornecedor(QWidget* parent = nullptr);
};

class TfrmContaCorrentePI : public TForm
{
    Q_OBJECT
public:
    explicit TfrmContaCorrentePI(QWidget* parent = nullptr);
};

class TfrmAcerto : public TForm
{
    Q_OBJECT
public:
    explicit TfrmAcerto(QWidget* parent = nullptr);
};

class TfrmCaminhoNotas : public TForm
{
    Q_OBJECT
public:
    explicit TfrmCaminhoNotas(QWidget* parent = nullptr);
};

} // namespace velta
