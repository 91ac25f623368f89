#include "platform/shell/desktop/DesktopSettings.h"

#include "platform/shell/desktop/Gio.h"

namespace {

// Whether `schema` has `key` and holds a string there: GIO aborts on
// reading a key that is missing, or a string from one that holds another
// type.
bool HoldsString(const Gio& gio, GSettingsSchema* schema, const char* key)
{
    if (!gio.settings_schema_has_key(schema, key))
        return false;
    GSettingsSchemaKey* found = gio.settings_schema_get_key(schema, key);
    const bool text = g_variant_type_equal(gio.settings_schema_key_get_value_type(found), G_VARIANT_TYPE_STRING);
    gio.settings_schema_key_unref(found);
    return text;
}

}  // namespace

std::optional<std::string> DesktopSetting(const char* schema, const char* key)
{
    const Gio* gio = LoadGio();
    if (!gio)
        return std::nullopt;
    GSettingsSchemaSource* source = gio->settings_schema_source_get_default();
    GSettingsSchema* found = source ? gio->settings_schema_source_lookup(source, schema, TRUE) : nullptr;
    if (!found)
        return std::nullopt;
    std::optional<std::string> value;
    if (HoldsString(*gio, found, key)) {
        GSettings* settings = gio->settings_new_full(found, nullptr, nullptr);
        gchar* text = gio->settings_get_string(settings, key);
        value = text ? text : "";
        g_free(text);
        gio->object_unref(settings);
    }
    gio->settings_schema_unref(found);
    return value;
}
