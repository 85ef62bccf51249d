// ResourceHandlerFactory: the service that makes an empty resource of the class that reads a
// given resource type. The resource manager knows it only as this interface; the table of
// resource types and their classes lives in the app layer (app/resource_types.h), which also
// creates the service.
#pragma once

#include <cstdint>
#include <memory>

#include "core/resources/resource.h"
#include "core/runtime/service.h"

class ResourceHandlerFactory : public Service {
public:
    // A new, empty resource for the type; false (out null) for a type that has no class.
    virtual bool create(std::uint32_t resourceType, std::unique_ptr<Resource>& out) = 0;

protected:
    ResourceHandlerFactory() : Service(SERVICE_RESOURCE_HANDLER_FACTORY) {}
};

// How the manager reaches the factory: a find-or-create accessor, called on every creation so that
// a factory deleted with the services is made again.
using ResourceHandlerFactoryAccessor = ResourceHandlerFactory* (*)();
