#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <QWidget>

namespace velta::test {

// A control of a window by its name; a failure when there is none.
template <class T> T* controle(QWidget& janela, const char* nome)
{
    T* achado = janela.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(achado, nullptr) << nome;
    return achado;
}

} // namespace velta::test
