#pragma once

// Umbrella header: every public header of the player.

#include "vorlen/core/VLFCoder.h"
#include "vorlen/core/VLFQuickReader.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSAutoreleasePool.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSDictionary.h"
#include "vorlen/core/VLSGeometry.h"
#include "vorlen/core/VLSLimits.h"
#include "vorlen/core/VLSNull.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSObject.h"
#include "vorlen/core/VLSObjectMemory.h"
#include "vorlen/core/VLSPathFields.h"
#include "vorlen/core/VLSPositionList.h"
#include "vorlen/core/VLSString.h"
#include "vorlen/core/membuf.h"
