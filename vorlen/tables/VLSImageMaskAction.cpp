/*
 * Asks the host to mask one image with another, inside the waiting and storing cycle of
 * VLSImportMediaAction. The base's actionCall prepares the pending row and the save path, then
 * calls sendHostRequest here, which resolves a table cell to the source file and a container
 * resource to the mask. If either has no path, the request ends through failAction, so the action
 * stops waiting at once.
 */
#include "vorlen/tables/VLSImageMaskAction.h"

#include "engine/system/Log.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/player/JniCommunicator.h"
#include "vorlen/resources/VLSImageHolder.h"
#include "vorlen/tables/VLSFileColumn.h"
#include "vorlen/tables/VLSTable.h"
#include "vorlen/tables/VLSTableItem.h"
#include "vorlen/tables/VLSTableItemRef.h"

namespace vorlen {

// The base gets null so that it reads nothing; the properties are then read once, after this
// class's own members have their defaults.
VLSImageMaskAction::VLSImageMaskAction(VLSCodeDictionary* properties)
    : VLSImportMediaAction(nullptr) {
    if (properties)
        VLSImageMaskAction::initWithProperties(properties);
}

VLSImageMaskAction::~VLSImageMaskAction() {
    if (m_maskHolder)
        m_maskHolder->decreaseReference();
}

VLS_DEFINE_CLASS_NAME(VLSImageMaskAction)

bool VLSImageMaskAction::initWithProperties(VLSCodeDictionary* properties) {
    VLSImportMediaAction::initWithProperties(properties);
    if (!properties)
        return true;
    if (VLSNumber* id = properties->numberFor(kPropertyMaskImageId))
        m_maskImageId = VLSNumber::indexWithNumber(id);
    if (VLSCodeDictionary* source = properties->dictionaryFor(kPropertySourceImage)) {
        m_sourceImage = engine::adoptRef(new VLSTableItemRef());
        m_sourceImage->setResourceManager(getResourceManager());
        m_sourceImage->setParentSymbol(getParentSymbol());
        m_sourceImage->setGlobal(isGlobal());
        m_sourceImage->initWithProperties(source);
    }
    return true;
}

VLSImageHolder* VLSImageMaskAction::getMaskingImageHolder() {
    if (!m_maskHolder) {
        // A lookup that gives null or a resource of another type is not remembered, so the next
        // call searches again. A holder that is found gets one reference, which the destructor
        // gives back.
        m_maskHolder = dynamic_cast<VLSImageHolder*>(getContainerResource(m_maskImageId));
        if (m_maskHolder)
            m_maskHolder->increaseReference();
    }
    return m_maskHolder;
}

bool VLSImageMaskAction::getSourcePath(std::string& path) {
    // Cleared first because sendHostRequest picks its log text by whether the path is empty.
    path.clear();
    if (!m_sourceImage)
        return false;
    // The reference is resolved where the action is now (its symbol may have been set after
    // its properties were read).
    m_sourceImage->setResourceManager(getResourceManager());
    m_sourceImage->setParentSymbol(getParentSymbol());
    VLSTable* table = m_sourceImage->getTable();
    VLSTableItem* row =
        table ? table->searchItemAtRow(m_sourceImage->getEvaluatedRowID()) : nullptr;
    auto* file =
        row ? dynamic_cast<VLSFileColumn*>(row->getColumnForName(m_sourceImage->getColumnName()))
            : nullptr;
    return file && file->getFilePath(path);
}

void VLSImageMaskAction::sendHostRequest() {
    std::string source;
    VLSImageHolder* mask = getMaskingImageHolder();
    if (!getSourcePath(source) || !mask || mask->getRuntimeFullPath().empty()) {
        engine::log("%s \"%s\": %s; no mask is asked for", getClassName().c_str(),
                    getName().c_str(),
                    source.empty() ? "the source image names no file of a table row"
                                   : "there is no masking image");
        // actionCall has already registered the observer and made the pending row, so both are
        // undone here; the next call then starts a new import.
        failAction();
        return;
    }
    JniCommunicator::getInstatnce()->imageMask(source, mask->getRuntimeFullPath(), m_saveFilePath,
                                               m_successMessage, m_failMessage);
}

} // namespace vorlen
