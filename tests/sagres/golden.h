#pragma once

#include <gtest/gtest.h>
#include <QString>

namespace velta::test {

// Compares the elements of a generated SAGRES file that an XPath selects
// with a small reference file of tests/sagres/golden/, both written out in
// one canonical form (two-blank indentation, one element a line). A
// reference file is
//
//   <golden xpath="/aux:CadastrosAuxiliares/aux:Orcamento">
//     <!-- the rule it shows -->
//     <aux:Orcamento>...</aux:Orcamento>
//   </golden>
//
// With VELTA_ATUALIZA_GOLDEN=1 in the environment the reference is written
// from the generated file instead (its comment kept), for a reviewer to read
// in the change; a missing reference skips.
::testing::AssertionResult ConfereGolden(const QString& arquivoGerado, const QString& nome);

// The XPath's elements of a file in the canonical form.
QString TrechoCanonico(const QString& arquivo, const QString& xpath);

} // namespace velta::test

#define EXPECT_GOLDEN(arquivo, nome)                                                               \
    do {                                                                                           \
        const ::testing::AssertionResult resultado = ::velta::test::ConfereGolden(arquivo, nome);  \
        if (resultado.message() == std::string("skip"))                                            \
            GTEST_SKIP() << "referência ausente: " << QString(nome).toStdString();                 \
        EXPECT_TRUE(resultado);                                                                    \
    } while (false)
