#pragma once

#include "platform/widgets/form.h"

namespace velta {

// The relationship and correction screens that the main window opens and
// that this version does not bring yet. The registers, the entity court
// codes and the validator path are in their own files.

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

} // namespace velta
