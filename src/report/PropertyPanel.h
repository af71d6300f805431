/*
 * Declares the designer's property editor as a widget built over a DesignScene, with a
 * DesignDocument pointer kept beside it. Its widgets sit in group boxes for geometry, text, lines
 * and bands, and every widget pointer starts as null. fill() is the public slot that loads the
 * widgets, and fillObject, fillBand and fillFieldPicker handle one object, one band and the column
 * list. Changes go through editObjects, which takes a description and an ObjectEdit callable, or
 * through editBand, which does the same for a Band. Failures are sent out through the problem
 * signal as a message.
 */
#pragma once

#include <QWidget>
#include <functional>

#include "report/ObjectRef.h"
#include "report/ReportTemplate.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace report {

class DesignDocument;
class DesignScene;

// The properties of the selected objects (all of them change together), or of the
// current band when no object is selected, with Chinese labels. Each change is one edit
// of the document.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    PropertyPanel(DesignScene* scene, QWidget* parent = nullptr);

    // The data set's columns, offered by the field picker.
    void setColumns(const QStringList& columns);

    // These accessors return the widgets themselves, so a caller can read or drive them directly;
    // each one returns null until its widget is set.
    QLineEdit* textEdit() const { return m_text; }
    QComboBox* fieldPicker() const { return m_fields; }
    QDoubleSpinBox* fontSize() const { return m_size; }
    QCheckBox* bold() const { return m_bold; }
    QDoubleSpinBox* bandHeight() const { return m_bandHeight; }
    QComboBox* format() const { return m_format; }

public slots:
    void fill();

signals:
    void problem(const QString& message);

private:
    using ObjectEdit = std::function<void(ReportObject&)>;
    void buildGeometry(QFormLayout* form);
    void buildText(QFormLayout* form);
    void buildBand(QFormLayout* form);
    void fillObject(const ReportObject& object);
    void fillBand(const Band& band);
    void fillFieldPicker();
    void editObjects(const QString& description, const ObjectEdit& edit, bool textOnly = false);
    void editBand(const QString& description, const std::function<void(Band&)>& edit);
    void insertField(int index);
    void setFrameSide(Qt::Edge side, bool on);
    void changeBandKind(int index);
    void setGeometry(int which, double value);
    QDoubleSpinBox* spin(double minimum, double maximum, double step, int decimals);
    // The pointer to a bool member of ReportObject names the field that the returned check box
    // stands for, passed beside its label text and an edit description.
    QCheckBox* check(const QString& text, const QString& description, bool ReportObject::*member);

    DesignScene* m_scene;
    DesignDocument* m_document;
    QStringList m_columns;
    bool m_filling = false;

    QLabel* m_title = nullptr;
    QGroupBox* m_geometryBox = nullptr;
    QGroupBox* m_textBox = nullptr;
    QGroupBox* m_lineBox = nullptr;
    QGroupBox* m_bandBox = nullptr;
    QDoubleSpinBox* m_geometry[4] = {};
    QLineEdit* m_text = nullptr;
    QComboBox* m_fields = nullptr;
    QComboBox* m_family = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QComboBox* m_align = nullptr;
    QComboBox* m_valign = nullptr;
    QCheckBox* m_wrap = nullptr;
    // One check box per frame side, each null at first; setFrameSide takes its side as a Qt::Edge.
    QCheckBox* m_frame[4] = {};
    QDoubleSpinBox* m_frameWidth = nullptr;
    QComboBox* m_format = nullptr;
    QCheckBox* m_canGrow = nullptr;
    QCheckBox* m_stretch = nullptr;
    QDoubleSpinBox* m_lineWidth = nullptr;
    QComboBox* m_bandKind = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QCheckBox* m_bandCanGrow = nullptr;
    QCheckBox* m_keepTogether = nullptr;
    QCheckBox* m_startNewPage = nullptr;
};

}  // namespace report
