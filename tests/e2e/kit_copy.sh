# writeKitInto FOLDER DATAKIT: the data kit's game folder in FOLDER. Under ctest it is a copy of the
# folder the kit wrote once before the run (KDX_KIT_FOLDER, the kit_folder fixture): writing the kit
# costs a run more than most of its steps. Run by hand, DATAKIT writes it.
writeKitInto() {
    if [ -n "${KDX_KIT_FOLDER:-}" ] && [ -d "$KDX_KIT_FOLDER/DATA" ]; then
        mkdir -p "$1" && cp -r "$KDX_KIT_FOLDER/." "$1"
    else
        "$2" "$1" >/dev/null
    fi
}
