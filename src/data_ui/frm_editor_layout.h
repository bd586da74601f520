#pragma once

#include "platform/widgets/form.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace velta {

class TRelatorio;
class TRzBitBtn;

namespace report {
class Band;
class Element;
class ReportPreview;
} // namespace report

// The layout editor: the report's bands and their elements in a tree, the
// position, size, text, field, mask, font and alignment of the chosen
// element (or the height of the chosen band) beside it, and the report
// drawn again under every change. It edits the report it is given in
// place; whoever opened it decides whether the result is kept.
class TFEditorLayout : public TForm
{
    Q_OBJECT
public:
    explicit TFEditorLayout(TRelatorio& relatorio, QWidget* parent = nullptr);
    ~TFEditorLayout() override;

    QTreeWidget* arvore;
    QLineEdit* edtNome;
    QDoubleSpinBox* edtX;
    QDoubleSpinBox* edtY;
    QDoubleSpinBox* edtLargura;
    QDoubleSpinBox* edtAltura;
    QLineEdit* edtTexto;
    QComboBox* cboCampo;
    QLineEdit* edtMascara;
    QComboBox* cboFonte;
    QDoubleSpinBox* edtTamanho;
    QCheckBox* chkNegrito;
    QCheckBox* chkItalico;
    QCheckBox* chkSublinhado;
    QComboBox* cboAlinhamento;
    QCheckBox* chkVisivel;
    QDoubleSpinBox* edtAlturaBanda;
    QLabel* lblSituacao;
    report::ReportPreview* visualizacao;
    TRzBitBtn* BtnNovoTexto;
    TRzBitBtn* BtnNovoCampo;
    TRzBitBtn* BtnExcluirElemento;
    TRzBitBtn* BtnFechar;

    // Makes a tree line current: the band (elemento -1) or one of its
    // elements, in the order the tree shows them.
    void seleciona(int banda, int elemento);
    // The report drawn again; a layout that cannot be drawn keeps the last
    // picture and says why under it.
    void redesenha();

private:
    struct BandaEditada
    {
        QString nome;
        report::Band* banda;
    };
    void montaArvore();
    void mostraPropriedades();
    void aplicaPropriedades();
    void novoElemento(bool campo);
    void excluiElemento();
    report::Band* bandaAtual() const;
    report::Element* elementoAtual() const;

    TRelatorio& m_relatorio;
    std::vector<BandaEditada> m_bandas;
    int m_banda = -1;
    int m_elemento = -1;
    bool m_mostrando = false;
};

} // namespace velta
