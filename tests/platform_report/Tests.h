// The report engine's test classes, run one after the other by main.cpp.
#pragma once

#include <QObject>

// Each class is its own QTest object that main runs in turn; a slot named X_data supplies the rows
// that slot X reads with QFETCH.
class TemplateTest : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs once before the other slots of its class.
    void initTestCase();
    void parsesBandsAndItems();
    void rejectsBadTemplates_data();
    void rejectsBadTemplates();
    void evaluatesReferences_data();
    void evaluatesReferences();
    void timeIsPrintingTime();
    void unknownFieldStopsPreparing();
    void documentedExampleWorks();
};

class PrepareTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void longListRunsOverPages();
    void summaryPlacement_data();
    void summaryPlacement();
    void bandsReadTheRowBeingPrinted();
    void detailRowsFollowTheirMaster();
    void wrappedTextStretchesItsBand();
    void totalsNeedNumbers();
};

class ReportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void missingTemplateStops();
    void variablesOutliveAPrint();
    void previewShowsThePreparedPages();
    void previewSettlesIdle_data();
    void previewSettlesIdle();
    void preparationFailureShowsNoPreview_data();
    void preparationFailureShowsNoPreview();
    void ctrlPWithoutPrinterTellsTheOperator();
};

// Its cleanupTestCase runs once after its other slots.
class OutputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfKeepsHungarianTextAndPages();
    void pdfButtonWritesTheFile();
    void landscape_data();
    void landscape();
    void cleanupTestCase();
};
